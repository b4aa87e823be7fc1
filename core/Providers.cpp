/*
 * Builds the record describing this device from network, server, platform and identity state, and
 * creates the application container with whichever caller-supplied overrides are set.
 */
#include "core/Providers.h"

namespace qb {

Device describeThisDevice(const NetworkState& network, const std::optional<ServerState>& server,
                          const DeviceInfo& info, const StoredSecurityContext& identity) {
  Device device;
  // The first local address stands for the device; "-" when none is known.
  device.ip = network.localIps.isEmpty() ? QStringLiteral("-") : network.localIps.first();
  // Without server state the port is -1 and the alias "-".
  device.port = server ? server->port : -1;
  device.fingerprint = identity.certificateHash;
  device.alias = server ? server->alias : QStringLiteral("-");
  device.deviceModel = info.deviceModel;
  device.deviceType = info.deviceType;
  return device;
}

std::unique_ptr<AppContainer> createAppContainer(ContainerOverrides overrides) {
  auto container = std::make_unique<AppContainer>();
  // Each override applies only when set. The others keep the container's own providers, and all
  // but persistence are copied into new shared objects.
  if (overrides.persistence) container->overrideWith(persistenceProvider, std::move(overrides.persistence));
  if (overrides.deviceRawInfo)
    container->overrideWith(deviceRawInfoProvider, std::make_shared<DeviceInfo>(*overrides.deviceRawInfo));
  if (overrides.arguments)
    container->overrideWith(argumentsProvider, std::make_shared<QStringList>(*overrides.arguments));
  if (overrides.systemColorSchemes)
    container->overrideWith(systemColorSchemesProvider,
                            std::make_shared<std::optional<SystemColorSchemes>>(*overrides.systemColorSchemes));
  return container;
}

}  // namespace qb
