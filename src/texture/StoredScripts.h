#pragma once

#include <cstddef>

#include "base/IntTypes.h"

// The texture scripts compiled into the show: a 32-bit little-endian length word,
// then that many bytes of operations.
extern const u8 PaleBluePlasmaScript[19];
extern const u8 SlatePlasmaScript[19];
extern const u8 SoftSpotScript[20];
extern const u8 TextPageScript[8205];
extern const u8 RedWarpedPlasmaScript[28];
extern const u8 DarkRedWarpedPlasmaScript[28];
extern const u8 BlueWhitePlasmaScript[19];
extern const u8 LayeredSinePlasmaScript[80];
extern const u8 GreyWhitePlasmaScript[19];
extern const u8 BumpedBluePlasmaScript[52];

struct StoredScript {
    const char* name;
    const u8* bytes;
    std::size_t size; // length word included
};

constexpr int kStoredScriptCount = 10;
extern const StoredScript kStoredScripts[kStoredScriptCount];

// The stored script of that name, or null.
const StoredScript* FindStoredScript(const char* name);
