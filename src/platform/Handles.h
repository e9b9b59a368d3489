#pragma once

#include <cstdint>

// Opaque handles of the platform layer. The runtime holds them as it would hold
// any system handle: it never looks inside.
namespace platform {

struct Window;
struct DeviceContextRecord;
struct GlContextRecord;
struct ModuleRecord;

using WindowHandle = Window*;
using DeviceContext = DeviceContextRecord*;
using GlContext = GlContextRecord*;
using ModuleHandle = ModuleRecord*;

// The two words a message carries.
using WParam = std::uint64_t;
using LParam = std::int64_t;

} // namespace platform
