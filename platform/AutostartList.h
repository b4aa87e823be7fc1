#pragma once

// The user's list of programs that start with the session: the Run key of the registry on
// Windows, the freedesktop autostart folder ($XDG_CONFIG_HOME/autostart) elsewhere.

#include <QString>

#include <memory>
#include <stdexcept>

namespace qb::platform {

// The name of the installed program's desktop entry and of its icon in the icon theme.
inline constexpr const char* kDesktopEntryId = "com.velmora.quillbay";

// A read or write of the list that failed; what() names the entry and the cause.
class AutostartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AutostartList {
 public:
  virtual ~AutostartList() = default;
  // Whether an entry of that name exists in a form that starts a program (a text value, a
  // regular desktop file). Throws AutostartError when the list cannot be read.
  virtual bool isPresent(const QString& name) = 0;
  // Creates the entry so that it runs `program` with `arguments`, replacing an entry of that name
  // that does not count as present. Throws AutostartError.
  virtual void create(const QString& name, const QString& program, const QString& arguments) = 0;
  // Removes the entry. Throws AutostartError.
  virtual void remove(const QString& name) = 0;
};

// The list of this platform for the current user.
std::unique_ptr<AutostartList> systemAutostartList();

// The freedesktop form: one "<name>.desktop" file per entry in `folder`.
class XdgAutostartFolder : public AutostartList {
 public:
  explicit XdgAutostartFolder(QString folder) : folder_(std::move(folder)) {}

  // $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when it is not set.
  static QString userFolder();
  // The desktop entry that starts `program` with `arguments`, with the installed program's icon.
  static QByteArray desktopEntry(const QString& name, const QString& program, const QString& arguments);

  QString entryPath(const QString& name) const;
  bool isPresent(const QString& name) override;
  void create(const QString& name, const QString& program, const QString& arguments) override;
  void remove(const QString& name) override;

 private:
  QString folder_;
};

}  // namespace qb::platform
