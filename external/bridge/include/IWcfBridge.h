// Records of the bridge interface. Identifiers travel as text: a `guid` member
// holds GUID text, an `eid` member EID text, both in the framework's form.
#pragma once

#include <vdi/WideString.h>

#include <cstddef>
#include <cstdint>

namespace IWcfBridge {

struct DesktopPool {
    WideString guid;
    WideString name;
    WideString description;
    std::int32_t desktopCount;
    bool enabled;
};

struct VirtualEnvironmentInfo {
    WideString guid;
    WideString eid;
    WideString name;
    WideString version;
};

struct VirtualizationHost {
    WideString eid;
    WideString name;
    WideString address;
    std::int32_t state;
};

struct ManagedDesktop {
    WideString name;
    WideString dnsName;
    WideString poolGuid;
    WideString hostEid;
    WideString assignedUser;
    WideString ipAddress;
    WideString operatingSystem;
    std::int32_t state;
    std::int32_t powerState;
    bool maintenanceMode;
    WideString eid;
    WideString agentVersion;
};

// Callers on 32-bit Windows depend on where `eid` lies in a managed desktop.
static_assert(sizeof(void*) != 4 || offsetof(ManagedDesktop, eid) == 40);
static_assert(sizeof(WideString) == sizeof(void*));

}  // namespace IWcfBridge
