#pragma once

// The container's base providers: the four values that start-up overrides, the device
// description derived from them, and the factory that creates a container with its overrides.
// Every other provider is defined next to the code that owns it.

#include <QColor>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "core/Platform.h"
#include "core/State.h"
#include "core/model/Device.h"
#include "core/model/Sessions.h"
#include "core/model/States.h"

namespace qb {

// The system's colour schemes for light and dark brightness, as their seed colours; the theme
// builds the full schemes from them.
struct SystemColorSchemes {
  QColor light;
  QColor dark;

  bool operator==(const SystemColorSchemes&) const = default;
};

// The opened settings store.
inline const Provider<PersistenceService> persistenceProvider{
    "persistenceProvider", failingProviderBody<PersistenceService>("persistenceProvider not initialized")};

// The platform's own device description (rawDeviceInfo()).
inline const Provider<DeviceInfo> deviceRawInfoProvider{
    "deviceRawInfoProvider", failingProviderBody<DeviceInfo>("deviceRawInfoProvider not initialized")};

// The command-line arguments.
inline const Provider<QStringList> argumentsProvider{
    "argumentsProvider", [](AppContainer&) { return std::make_shared<QStringList>(); }};

// The system's colour schemes, or none when the system gives no colours.
inline const Provider<std::optional<SystemColorSchemes>> systemColorSchemesProvider{
    "systemColorSchemesProvider", failingProviderBody<std::optional<SystemColorSchemes>>("not initialized")};

// This machine's device type and model, from the raw description.
inline const Provider<DerivedStore<DeviceInfo>> deviceInfoProvider{
    "deviceInfoProvider", [](AppContainer& container) {
      const DeviceInfo raw = container.read(deviceRawInfoProvider);
      return std::make_shared<DerivedStore<DeviceInfo>>(
          [raw] { return DeviceInfo{platformDeviceType(), raw.deviceModel}; }, std::initializer_list<StoreBase*>{});
    }};

// This machine as a Device: ip = the first local address ("-" when there is none), port and
// alias = the running server's (-1 and "-" while it is stopped), fingerprint = the identity's,
// model and type = the device information's. The body of thisDeviceProvider, which lives with
// the server's provider.
Device describeThisDevice(const NetworkState& network, const std::optional<ServerState>& server,
                          const DeviceInfo& info, const StoredSecurityContext& identity);

// The values that start-up fixes when it creates the container; a field left empty keeps the
// provider's own body.
struct ContainerOverrides {
  std::shared_ptr<PersistenceService> persistence;
  std::optional<DeviceInfo> deviceRawInfo;
  std::optional<QStringList> arguments;
  std::optional<std::optional<SystemColorSchemes>> systemColorSchemes;
};

// A new container with the overrides applied, in the order persistence, device information,
// arguments, colour schemes.
std::unique_ptr<AppContainer> createAppContainer(ContainerOverrides overrides);

}  // namespace qb
