/*
 * Gives the pipeline's switch statements and range checks typed constants to compare against the
 * values callers pass in. The numbers are fixed by the desktop GL and GLU interfaces, so none can
 * be renumbered. Some code also does arithmetic on them and relies on the light and attenuation
 * names being consecutive.
 */
#pragma once

// The desktop GL 1.x and GLU enum values the pipeline accepts that GLES 2 has no
// names for (those it shares, such as GL_TRIANGLES or GL_BLEND, come from the
// GLES 2 header).

namespace es2::enums {

// GLES 2 draw calls take none of these three, so AddPrimitive splits them into triangles.
constexpr unsigned kQuads = 0x0007;
constexpr unsigned kQuadStrip = 0x0008;
constexpr unsigned kPolygon = 0x0009;

constexpr unsigned kModelview = 0x1700;
constexpr unsigned kProjection = 0x1701;
constexpr unsigned kTexture = 0x1702;

constexpr unsigned kLighting = 0x0B50;
// Light i is named kLight0 + i, and users subtract to get the array index: 0x4002 is light 2.
constexpr unsigned kLight0 = 0x4000;
constexpr unsigned kFog = 0x0B60;
constexpr unsigned kTexture2d = 0x0DE1;
constexpr unsigned kTextureGenS = 0x0C60;
constexpr unsigned kTextureGenT = 0x0C61;

constexpr unsigned kAmbient = 0x1200;
constexpr unsigned kDiffuse = 0x1201;
constexpr unsigned kSpecular = 0x1202;
constexpr unsigned kPosition = 0x1203;
constexpr unsigned kSpotDirection = 0x1204;
constexpr unsigned kSpotExponent = 0x1205;
constexpr unsigned kSpotCutoff = 0x1206;
// Lightfv turns these three into indexes 0 to 2 by subtracting the first: 0x1209 - 0x1207 = 2.
constexpr unsigned kConstantAttenuation = 0x1207;
constexpr unsigned kLinearAttenuation = 0x1208;
constexpr unsigned kQuadraticAttenuation = 0x1209;
constexpr unsigned kEmission = 0x1600;
constexpr unsigned kShininess = 0x1601;
constexpr unsigned kAmbientAndDiffuse = 0x1602;
constexpr unsigned kMaxLightsName = 0x0D31;
constexpr unsigned kListBaseName = 0x0B32;
constexpr unsigned kCurrentColor = 0x0B00;
constexpr unsigned kCurrentNormal = 0x0B02;
constexpr unsigned kCurrentTextureCoords = 0x0B03;
constexpr unsigned kScissorBit = 0x00080000; // glPushAttrib's

constexpr unsigned kFlat = 0x1D00;

constexpr unsigned kFogDensity = 0x0B62;
constexpr unsigned kFogStart = 0x0B63;
constexpr unsigned kFogEnd = 0x0B64;
constexpr unsigned kFogMode = 0x0B65;
constexpr unsigned kFogColor = 0x0B66;
constexpr unsigned kExp = 0x0800;
constexpr unsigned kExp2 = 0x0801;
constexpr unsigned kLinear = 0x2601;

constexpr unsigned kS = 0x2000;
constexpr unsigned kT = 0x2001;
constexpr unsigned kTextureGenMode = 0x2500;
constexpr unsigned kSphereMap = 0x2402;

// NewList treats any other mode as compile only.
constexpr unsigned kCompileAndExecute = 0x1301;
constexpr unsigned kBgra = 0x80E1;

constexpr unsigned kGluSmooth = 100000;
constexpr unsigned kGluFlat = 100001;
constexpr unsigned kGluNone = 100002;
constexpr unsigned kGluOutside = 100020;
constexpr unsigned kGluInside = 100021;

} // namespace es2::enums
