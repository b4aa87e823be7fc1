/*
 * Declares the selection-mode bar. Its accessors expose its five controls to the page, and its
 * four signals carry the user's requests, none of which the bar carries out itself.
 */
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace qb {

class HomePage;
class IconButton;

// The bar of selection mode: close, count, "Select all", Share and Delete.
class HistorySelectionBar : public QFrame {
  Q_OBJECT
 public:
  HistorySelectionBar(HomePage& home, QWidget* parent);
  IconButton* closeButton() const { return close_; }
  QLabel* countLabel() const { return count_; }
  QLabel* selectAllLink() const { return selectAll_; }
  QPushButton* shareButton() const { return share_; }
  QPushButton* deleteButton() const { return delete_; }

 signals:
  void closeRequested();
  void selectAllRequested();
  void shareRequested();
  void deleteRequested();

 protected:
  bool event(QEvent* event) override;

 private:
  IconButton* close_;
  QLabel* count_;
  QLabel* selectAll_;
  QPushButton* share_;
  QPushButton* delete_;
};

}  // namespace qb
