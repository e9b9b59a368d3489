/*
 * Loads scene files built in memory and checks the resulting scene, the message boxes and the
 * reader's memory bound. Most tests chain SvxBuilder calls, close chunks with End and pass the
 * bytes to LoadBytes, which replaces the fixture's scene and messages on each call. Well-formed
 * files show how axes, flags and lists are converted; the tables of damaged files show that wrong
 * ends, counts and lengths fail with fixed texts. Tests of the memory bound assemble their bytes
 * by hand or in bulk, because they need thousands of chunks or a million faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneReaderFixture.h"
#include "SvxBuilder.h"

namespace {

using Messages = std::vector<std::string>;

void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

TEST_F(SceneReaderTest, WellFormedFileLoadsEverySection) {
    SvxBuilder svx;
    svx.Header().GlobalInfo().Triangle("M1").Omni("L1").CameraChunk("C1");
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "all-sections"));
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(scene->ambient, nullptr);
    // Colours are stored as bytes, so the expected values are exact fractions of 255.
    ExpectVector(*scene->ambient, 51 / 255.0f, 102 / 255.0f, 153 / 255.0f);
    ExpectVector(*scene->background, 0, 0, 1);
    ASSERT_EQ(ListLength(scene->meshes), 1);
    const Mesh& mesh = *scene->meshes;
    EXPECT_STREQ(mesh.name, "M1");
    EXPECT_EQ(mesh.vertexCount, 3u);
    EXPECT_EQ(mesh.faceCount, 1u);
    EXPECT_EQ(mesh.mappingCount, 0u); // no mapping section: none
    EXPECT_EQ(mesh.mappingCoords, nullptr);
    ASSERT_NE(mesh.vertexNormals, nullptr);
    ASSERT_NE(mesh.faceNormals, nullptr);
    ASSERT_EQ(ListLength(scene->lights), 1);
    EXPECT_EQ(scene->lightCount, 1);
    EXPECT_FALSE(scene->lights->spot);
    ExpectVector(*scene->lights->position, 1, 2, 3); // lights are not converted
    ASSERT_EQ(ListLength(scene->cameras), 1);
    const Camera& camera = *scene->cameras;
    EXPECT_STREQ(camera.name, "C1");
    EXPECT_EQ(camera.fov, 45.0f);
    EXPECT_EQ(camera.nearPlane, 1.0f);
    EXPECT_EQ(camera.farPlane, 500.0f);
    // Four column vectors: 0 1 2 | 3 4 5 | 6 7 8 | 9 10 11.
    EXPECT_EQ(camera.frame->m[0], 0.0f);
    // Each vector of the file goes down a column of the matrix: vector k fills m[k], m[k + 4] and
    // m[k + 8]. The second value of the file is therefore m[4], and the fourth starts the next
    // column at m[1].
    EXPECT_EQ(camera.frame->m[4], 1.0f);
    EXPECT_EQ(camera.frame->m[1], 3.0f);
    EXPECT_EQ(camera.frame->m[11], 11.0f);
    // The file holds twelve matrix values, so the last row is filled in by the engine.
    EXPECT_EQ(camera.frame->m[15], 1.0f);
}

TEST_F(SceneReaderTest, VerticesAreConvertedAndCentred) {
    SvxBuilder svx;
    svx.Header().Begin(0x0011).Name("m");
    // The reader turns (x, y, z) into (-x, z, y), giving (-1, 3, 2) and (-3, 1, 2). Their mean
    // (-2, 2, 2) becomes the position, and the vertices keep the differences (1, 1, 0) and (-1,
    // -1, 0).
    svx.Begin(0x0111).U32(2).Vec3(1, 2, 3).Vec3(3, 2, 1).End();
    svx.End();
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "centroid"));
    const Mesh& mesh = *scene->meshes;
    ExpectVector(mesh.vertices[0], 1, 1, 0);
    ExpectVector(mesh.vertices[1], -1, -1, 0);
    ExpectVector(*mesh.position, -2, 2, 2);
    // A vertex no face uses keeps a zero sum, which normalises to (1, 1, 1).
    ExpectVector(mesh.vertexNormals[0], 1, 1, 1);
}

TEST_F(SceneReaderTest, FaceFlagsAndMapping) {
    SvxBuilder svx;
    svx.Header().Begin(0x0011).Name("m");
    svx.Begin(0x0111).U32(3).Vec3(0, 0, 0).Vec3(1, 0, 0).Vec3(0, 0, 1).End();
    // 0xFD ends in the bits 101, so the middle flag, BC, is clear and the outer two are set.
    svx.Begin(0x0211).U32(1).U16(2).U16(1).U16(0).U8(0xFD).End(); // 5 plus ignored high bits
    svx.Begin(0x0311).U32(2).F32(0.25f).F32(0.75f).F32(1).F32(0).End();
    // Empty sections 0x0411 and 0x0611 and an unknown one with content must all be passed over
    // without failing the mesh.
    svx.Begin(0x0411).End().Begin(0x0611).End().Begin(0x7777).U32(1).End();
    svx.End();
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "flags-mapping"));
    const Mesh& mesh = *scene->meshes;
    const Face& face = mesh.faces[0];
    EXPECT_EQ(face.indexA, 2u);
    EXPECT_EQ(face.indexB, 1u);
    EXPECT_EQ(face.indexC, 0u);
    EXPECT_TRUE(face.edgeAB);
    EXPECT_FALSE(face.edgeBC);
    EXPECT_TRUE(face.edgeCA);
    EXPECT_EQ(face.material, nullptr);
    ASSERT_EQ(mesh.mappingCount, 2u); // fewer pairs than vertices is allowed
    EXPECT_EQ(mesh.mappingCoords[0].u, 0.25f);
    EXPECT_EQ(mesh.mappingCoords[0].v, 0.75f);
    EXPECT_EQ(mesh.mappingCoords[1].u, 1.0f);
    // Engine vertices (0,0,0), (-1,0,0), (0,1,0): C, B, A is clockwise seen from +Z.
    ExpectVector(mesh.faceNormals[0], 0, 0, 1);
}

TEST_F(SceneReaderTest, SpotDirectionFromTargetReadAsXZY) {
    SvxBuilder svx;
    svx.Header().Begin(0x0041).Name("spot").Vec3(0, 0, 0).Color(1, 0.5f, 0);
    // The target (0, 10, 0) is read as (0, 0, 10). With the light at the origin that is also the
    // direction, which normalises to (0, 0, 1). The last float is the cutoff.
    svx.Begin(0x0241).F32(0).F32(10).F32(0).F32(30).End();
    svx.End();
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "spot"));
    const Light& light = *scene->lights;
    EXPECT_TRUE(light.spot);
    EXPECT_TRUE(light.enabled);
    EXPECT_EQ(light.cutoff, 30.0f);
    ASSERT_NE(light.direction, nullptr);
    ExpectVector(*light.direction, 0, 0, 1);
    // 0.5 was cut to the byte 127 when written, so it does not come back as 0.5.
    ExpectVector(*light.color, 1, 127 / 255.0f, 0);
}

TEST_F(SceneReaderTest, LaterSectionsComeFirstAndUnknownChunksAreSkipped) {
    SvxBuilder svx;
    // The unknown chunk holds data that would be misread as chunk headers if the reader did not
    // jump to its end.
    svx.Header().Triangle("M1").Begin(0x1234).U32(99).Name("junk").End().Triangle("M2");
    svx.CameraChunk("C1").Begin(0x0000).End().CameraChunk("C2");
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "order"));
    ASSERT_EQ(ListLength(scene->meshes), 2);
    EXPECT_STREQ(scene->meshes->name, "M2");
    EXPECT_STREQ(scene->meshes->next->name, "M1");
    EXPECT_STREQ(scene->cameras->name, "C2");
    // Without a global info chunk there is no ambient colour at all, rather than a black one.
    EXPECT_EQ(scene->ambient, nullptr);
}

TEST_F(SceneReaderTest, MissingFileAndWrongMagicFailSilently) {
    Scene* target = new Scene();
    SceneReader reader;
    EXPECT_FALSE(reader.Load("no/such/file.svx", &target));
    // The reader does not take the scene over when loading fails, so the caller still frees it.
    delete target;
    for (const char* start : {"SVY", "SV", "", "S\nVX"}) {
        SvxBuilder svx;
        // A file end and a good chunk follow, so the magic is the fault being tested. Such a file
        // is refused without a message box, unlike one that is damaged further on.
        svx.Raw(start).U32(100);
        svx.GlobalInfo();
        EXPECT_FALSE(LoadBytes(svx.Bytes())) << start;
        EXPECT_TRUE(messages.empty()) << start;
    }
}

TEST_F(SceneReaderTest, FailedLoadKeepsWhatWasCompleted) {
    SvxBuilder svx;
    svx.Header().GlobalInfo().Triangle("M1").Omni("L1").CameraChunk("C1");
    // The count says one vertex, but a byte is left over before the end of the section.
    svx.Begin(0x0011).Name("broken").Begin(0x0111).U32(1).Vec3(0, 0, 0).U8(0).End().End();
    // Reading stops at the first failure, so this sound chunk must not show up in the scene.
    svx.Triangle("never");
    ASSERT_FALSE(LoadBytes(svx.Bytes(), "keeps-completed"));
    // The section reports first and the mesh around it second.
    EXPECT_EQ(messages, (Messages{"Error loading vertices position", "Error loading mesh data"}));
    EXPECT_NE(scene->ambient, nullptr);
    ASSERT_EQ(ListLength(scene->meshes), 1);
    EXPECT_STREQ(scene->meshes->name, "M1");
    EXPECT_EQ(ListLength(scene->lights), 1);
    EXPECT_EQ(ListLength(scene->cameras), 1);
}

TEST_F(SceneReaderTest, CameraStaysAfterItsOwnError) {
    SvxBuilder svx;
    svx.Header().Begin(0x0051).Name("C");
    for (int i = 0; i < 19; ++i) { // one float too many
        svx.F32(1);
    }
    svx.End();
    ASSERT_FALSE(LoadBytes(svx.Bytes(), "camera-long"));
    EXPECT_EQ(messages, Messages{"Error loading camera data"});
    // The camera is in the scene although its data failed, whereas a failed mesh or light is
    // dropped.
    ASSERT_EQ(ListLength(scene->cameras), 1);
    EXPECT_STREQ(scene->cameras->name, "C");
}

// Each damaged file fails with the texts of the section where the damage is; the
// mend cases (names, counts and ends that run out of their section) must neither
// loop, read out of bounds nor allocate what the file cannot hold.
struct DamageCase {
    const char* name;
    std::function<void(SvxBuilder&)> build; // after the header
    // All message boxes in the order shown, the innermost section first.
    Messages messages;
    u32 fileEnd = 0; // 0: the real length
};

const char* const kMainInfo = "Error loading main info";
// Also the text for a mesh's 0x0611 section that is not empty.
const char* const kGlobalInfo = "Error loading global info";
// Failures of lights end with this text too, so the light cases below expect it.
const char* const kMeshData = "Error loading mesh data";

// End without a value closes the innermost open chunk at the current position, while End with a
// value writes that value. Offsets count from the start of the file: 7 bytes of header and 12 of
// global info put the next chunk at 19 and its content at 25, so an end of 20 lies inside its
// header and 7 lies before it.
const DamageCase kDamageCases[] = {
    {"no-chunk", [](SvxBuilder&) {}, {kMainInfo}},
    {"chunk-beyond-file-end", [](SvxBuilder& s) { s.Begin(0x1234).U32(0).End(200); }, {kMainInfo}},
    {"last-chunk-short-of-file-end", [](SvxBuilder& s) { s.GlobalInfo(); }, {kMainInfo}, 100},
    {"chunk-ends-inside-its-header",
     [](SvxBuilder& s) { s.GlobalInfo().Begin(0x1234).End(20); },
     {kMainInfo}},
    {"chunk-ends-before-itself",
     [](SvxBuilder& s) { s.GlobalInfo().Begin(0x1234).End(7); },
     {kMainInfo}},
    {"global-info-too-long",
     [](SvxBuilder& s) { s.Begin(0x0001).Color(0, 0, 0).Color(0, 0, 0).U8(0).End(); },
     {kGlobalInfo}},
    {"mesh-without-sections", [](SvxBuilder& s) { s.Begin(0x0011).Name("m").End(); }, {kMeshData}},
    {"mesh-without-sections-then-chunk",
     [](SvxBuilder& s) { s.Begin(0x0011).Name("m").End().GlobalInfo(); },
     {kMeshData}},
    {"mesh-name-to-end-of-file",
     [](SvxBuilder& s) { s.U16(0x0011).U32(1000).Raw("abc"); },
     {kMeshData},
     1000},
    {"light-name-to-end-of-file",
     [](SvxBuilder& s) { s.U16(0x0041).U32(1000).Raw("abc"); },
     {kMeshData},
     1000},
    {"camera-name-to-end-of-file",
     [](SvxBuilder& s) { s.U16(0x0051).U32(1000).Raw("abc"); },
     {"Error loading camera data"},
     1000},
    {"camera-too-short",
     [](SvxBuilder& s) { s.Begin(0x0051).Name("c").F32(1).End(); },
     {"Error loading camera data"}},
    {"section-beyond-mesh",
     [](SvxBuilder& s) {
         // The section claims to end one byte after the mesh that contains it. The extra byte
         // written last makes that place exist, so the nesting is wrong and not merely the file
         // length.
         s.Begin(0x0011).Name("m");
         long mesh = s.Position();
         s.Begin(0x7777).End(static_cast<u32>(mesh + 7)).End(static_cast<u32>(mesh + 6));
         s.U8(0);
     },
     {kMeshData}},
    {"section-ends-inside-its-header",
     [](SvxBuilder& s) {
         // A section header takes 6 bytes, so an end 3 bytes after its start would send the reader
         // backwards.
         s.Begin(0x0011).Name("m");
         long section = s.Position();
         s.Begin(0x0411).End(static_cast<u32>(section + 3)).End();
     },
     {kMeshData}},
    {"vertices-too-long",
     [](SvxBuilder& s) {
         // One vertex needs 4 + 12 bytes; the extra float leaves 4 unread.
         s.Begin(0x0011).Name("m").Begin(0x0111).U32(1).Vec3(1, 2, 3).F32(0).End().End();
     },
     {"Error loading vertices position", kMeshData}},
    {"vertices-count-zero",
     [](SvxBuilder& s) { s.Begin(0x0011).Name("m").Begin(0x0111).U32(0).End().End(); },
     {"Error loading vertices position", kMeshData}},
    {"vertices-count-past-section",
     [](SvxBuilder& s) {
         // The second vertex would have to come from the bytes of the section that follows.
         s.Begin(0x0011).Name("m").Begin(0x0111).U32(2).Vec3(1, 2, 3).End();
         s.Begin(0x0411).End().End();
     },
     {"Error loading vertices position", kMeshData}},
    {"vertices-count-huge", // every end claims 4 GB, the stream holds a few bytes
     [](SvxBuilder& s) {
         // 0x15555555 vertices of 12 bytes make 0xFFFFFFFC bytes, which still fits 32 bits, and
         // adding the 4 bytes of the count wraps to 0. The count has to be compared with what the
         // stream really holds before an array is made.
         s.Begin(0x0011).Name("m").Begin(0x0111).U32(0x15555555).Vec3(1, 2, 3);
         s.End(0xFFFFFFF0).End(0xFFFFFFF0);
     },
     {"Error loading vertices position", kMeshData},
     0xFFFFFFF0},
    {"faces-too-short",
     [](SvxBuilder& s) {
         // A face takes 7 bytes, three 16-bit indices and the flags, and here the flags are
         // missing.
         s.Begin(0x0011).Name("m").Begin(0x0211).U32(1).U16(0).U16(0).U16(0).End().End();
     },
     {"Error loading faces list", kMeshData}},
    {"faces-count-huge",
     [](SvxBuilder& s) {
         // In 32 bits, 0xFFFFFFFF faces of 7 bytes wrap to 0xFFFFFFF9, so a plain product cannot
         // be relied on to judge the count.
         s.Begin(0x0011).Name("m").Begin(0x0211).U32(0xFFFFFFFF).End(0xFFFFFFF0).End(0xFFFFFFF0);
     },
     {"Error loading faces list", kMeshData},
     0xFFFFFFF0},
    {"face-index-at-vertex-count",
     [](SvxBuilder& s) {
         // Faces come before the vertices here, so their indices can be checked only once the
         // whole mesh is read. That is why the mesh reports the error and the faces list does not.
         // Index 3 is one past the last of three vertices.
         s.Begin(0x0011).Name("m");
         s.Begin(0x0211).U32(1).U16(0).U16(1).U16(3).U8(0).End();
         s.Begin(0x0111).U32(3).Vec3(0, 0, 0).Vec3(1, 0, 0).Vec3(0, 1, 0).End();
         s.End();
     },
     {kMeshData}},
    {"faces-without-vertices",
     [](SvxBuilder& s) {
         // With no vertices even index 0 is out of range.
         s.Begin(0x0011).Name("m").Begin(0x0211).U32(1).U16(0).U16(0).U16(0).U8(0).End().End();
     },
     {kMeshData}},
    {"mapping-too-long",
     [](SvxBuilder& s) {
         s.Begin(0x0011).Name("m").Begin(0x0311).U32(1).F32(0).F32(0).U8(0).End().End();
     },
     {"Error loading mapping coords", kMeshData}},
    {"mapping-count-huge",
     [](SvxBuilder& s) {
         // 0x7FFFFFFF pairs of 8 bytes are far more than 32 bits can count; the product wraps to
         // 0xFFFFFFF8.
         s.Begin(0x0011).Name("m").Begin(0x0311).U32(0x7FFFFFFF).End(0xFFFFFFF0).End(0xFFFFFFF0);
     },
     {"Error loading mapping coords", kMeshData},
     0xFFFFFFF0},
    {"empty-section-with-content",
     [](SvxBuilder& s) { s.Begin(0x0011).Name("m").Begin(0x0611).U8(1).End().End(); },
     {kGlobalInfo, kMeshData}},
    {"omni-with-content",
     [](SvxBuilder& s) {
         // An omni light has nothing beyond the common light data, so its section must be empty.
         s.Begin(0x0041).Name("l").Vec3(0, 0, 0).Color(1, 1, 1).Begin(0x0141).U8(0).End().End();
     },
     {"Error loading omni light data", kMeshData}},
    {"spot-too-short",
     [](SvxBuilder& s) {
         // A spot needs four floats, three for the target and one for the cutoff.
         s.Begin(0x0041).Name("l").Vec3(0, 0, 0).Color(1, 1, 1);
         s.Begin(0x0241).F32(0).F32(1).F32(0).End().End();
     },
     {"Error loading spot light data", kMeshData}},
    {"light-without-sections",
     [](SvxBuilder& s) { s.Begin(0x0041).Name("l").Vec3(0, 0, 0).Color(1, 1, 1).End(); },
     {kMeshData}},
};

TEST_F(SceneReaderTest, DamagedFilesFailWithTheirSectionsText) {
    for (const DamageCase& c : kDamageCases) {
        SvxBuilder svx;
        svx.Header();
        c.build(svx);
        bool ok = LoadBytes(svx.Bytes(c.fileEnd), std::string("damaged-") + c.name);
        EXPECT_FALSE(ok) << c.name;
        // Compares the whole list, so a missing, extra or reordered message fails the case.
        EXPECT_EQ(messages, c.messages) << c.name;
        // The section that failed is dropped; only a camera survives its own error.
        EXPECT_EQ(scene->meshes, nullptr) << c.name;
        EXPECT_EQ(scene->lights, nullptr) << c.name;
    }
}

TEST_F(SceneReaderTest, RepeatedSectionsReplaceEarlierOnes) {
    SvxBuilder svx;
    svx.Header().GlobalInfo().Begin(0x0001).Color(1, 1, 1).Color(0, 0, 0).End();
    svx.Begin(0x0011).Name("m");
    // The counts grow from one section to the next, so keeping the first array with the second
    // count would read past its end.
    svx.Begin(0x0111).U32(1).Vec3(5, 5, 5).End();
    svx.Begin(0x0111).U32(2).Vec3(1, 2, 3).Vec3(3, 2, 1).End();
    svx.Begin(0x0311).U32(1).F32(0).F32(0).End();
    svx.Begin(0x0311).U32(2).F32(0).F32(0).F32(1).F32(1).End();
    svx.End();
    svx.Begin(0x0041).Name("l").Vec3(0, 0, 0).Color(1, 1, 1);
    svx.Begin(0x0241).F32(1).F32(0).F32(0).F32(10).End();
    svx.Begin(0x0241).F32(0).F32(0).F32(-3).F32(20).End();
    svx.End();
    ASSERT_TRUE(LoadBytes(svx.Bytes(), "repeated"));
    ExpectVector(*scene->ambient, 1, 1, 1);
    EXPECT_EQ(scene->meshes->vertexCount, 2u);
    EXPECT_EQ(scene->meshes->mappingCount, 2u);
    // The second target (0, 0, -3) is read as (0, -3, 0) and normalises to (0, -1, 0).
    ExpectVector(*scene->lights->direction, 0, -1, 0);
    EXPECT_EQ(scene->lights->cutoff, 20.0f);
}

TEST_F(SceneReaderTest, NullSceneIsRefused) {
    SvxBuilder svx;
    svx.Header().GlobalInfo();
    std::vector<u8> bytes = svx.Bytes();
    std::FILE* stream = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    // The address passed to Load is valid; it is the scene behind it that is null.
    Scene* none = nullptr;
    SceneReader reader;
    EXPECT_FALSE(reader.Load(stream, &none));
    // The reader must let go of the stream on this early refusal as well, just as after a normal
    // load.
    EXPECT_EQ(reader.file, nullptr);
}

// The header's file end is the file's real length; past the end of the file every
// byte reads as 255, so a header or chunk header cut short must not pass for one
// that ends "at the file end".
struct LengthCase {
    const char* name;
    std::function<std::vector<u8>()> bytes;
};

// A literal passed here ends at its first zero byte, so the texts below contain none.
std::vector<u8> Raw(const std::string& text) {
    return std::vector<u8>(text.begin(), text.end());
}

// The first three cases all yield a file end of 0xFFFFFFFF, whether it is written out or read past
// the end of the stream, so the value alone cannot tell them apart.
const LengthCase kLengthCases[] = {
    {"magic-only", [] { return Raw("SVX"); }},
    {"file-end-cut", [] { return Raw("SVX\xFF\xFF"); }},
    {"file-end-all-ones-no-chunk", [] { return Raw("SVX\xFF\xFF\xFF\xFF"); }},
    {"chunk-header-cut",
     [] {
         SvxBuilder s;
         // Only one of the four bytes of the chunk's end is there; the other three would be read
         // as 255.
         s.Header().GlobalInfo().U16(0x0001).U8(0);
         return s.Bytes();
     }},
    {"header-longer-than-file",
     [] {
         SvxBuilder s;
         s.Header().GlobalInfo();
         return s.Bytes(static_cast<u32>(s.Position() + 13));
     }},
    {"bytes-after-the-last-chunk",
     [] {
         SvxBuilder s;
         s.Header().GlobalInfo();
         // Taken before the tail is added, so the header gives 19 while the file has 23 bytes.
         const u32 end = static_cast<u32>(s.Position());
         s.Raw("tail");
         return s.Bytes(end);
     }},
    {"unknown-last-chunk-past-the-file",
     [] {
         SvxBuilder s;
         s.Header().GlobalInfo();
         // Header and chunk agree on an end of 119, but the file stops at 25. Comparing the two
         // with each other would pass, so the real length has to be consulted.
         const u32 end = static_cast<u32>(s.Position() + 100);
         s.Begin(0x7777).End(end);
         return s.Bytes(end);
     }},
};

TEST_F(SceneReaderTest, FileEndMustBeTheRealLength) {
    for (const LengthCase& c : kLengthCases) {
        EXPECT_FALSE(LoadBytes(c.bytes(), std::string("length-") + c.name)) << c.name;
        EXPECT_EQ(messages, Messages{kMainInfo}) << c.name;
    }
}

// Chunks that hold little and make objects of some hundred bytes each: beyond the
// allowance they would take many times the file. Made byte by byte in memory, since
// there are tens of thousands of them.
std::vector<u8> Repeated(int count, const std::vector<u8>& chunk, const std::vector<int>& ends) {
    // The four zeros hold the place of the file end, which is known only after the last chunk.
    std::vector<u8> bytes = {'S', 'V', 'X', 0, 0, 0, 0};
    auto put32 = [&](std::size_t at, u32 value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<u8>(value >> (8 * i));
        }
    };
    for (int n = 0; n < count; ++n) {
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        // Each end field (at offset `at` in the chunk) holds the chunk's own end.
        for (int at : ends) {
            // Ends are offsets from the start of the file, not sizes, so they differ from copy to
            // copy and must be patched after each insertion.
            put32(start + at, static_cast<u32>(start + chunk.size()));
        }
    }
    put32(3, static_cast<u32>(bytes.size()));
    return bytes;
}

// Each mesh takes 13 bytes. Its end field is at 2, after the 16-bit id, and the section's is at 9,
// after the name's zero byte and the section id.
std::vector<u8> EmptyMeshes(int count) {
    // mesh chunk, empty name, empty 0x0411 section ending with it
    return Repeated(count, {0x11, 0, 0, 0, 0, 0, 0, 0x11, 0x04, 0, 0, 0, 0}, {2, 9});
}

std::vector<u8> OmniLights(int count) {
    // light chunk, empty name, position, colour, omni section ending with it
    std::vector<u8> chunk = {0x41, 0, 0, 0, 0, 0, 0};
    // Twelve bytes of position and three of colour, which puts the omni section at 22 and its end
    // field at 24.
    chunk.insert(chunk.end(), 15, 0);
    chunk.insert(chunk.end(), {0x41, 0x01, 0, 0, 0, 0});
    return Repeated(count, chunk, {2, 24});
}

struct BoundCase {
    const char* name;
    std::function<std::vector<u8>(int)> file;
    int beyond; // this many are refused
    int within; // this many load
};

// The refused count is four times the accepted one, which leaves room for object sizes to change
// somewhat without breaking the test.
const BoundCase kBoundCases[] = {
    {"empty-meshes", EmptyMeshes, 80000, 20000},
    {"omni-lights", OmniLights, 160000, 40000},
};

TEST_F(SceneReaderTest, ScenesBeyondTheMemoryBoundAreRefused) {
    for (const BoundCase& c : kBoundCases) {
        const std::vector<u8> beyond = c.file(c.beyond);
        EXPECT_FALSE(LoadBytes(beyond)) << c.name;
        EXPECT_EQ(messages, Messages{kMeshData}) << c.name;
        EXPECT_NE(limitProblem.find("needs more memory than its " + std::to_string(beyond.size()) +
                                    " bytes allow"),
                  std::string::npos)
            << c.name << ": " << limitProblem;
        // What was read before the bound stays, like anything before a failure.
        EXPECT_GT(ListLength(scene->meshes) + ListLength(scene->lights), c.within) << c.name;

        EXPECT_TRUE(LoadBytes(c.file(c.within))) << c.name;
        // The second load must clear the problem recorded by the first.
        EXPECT_EQ(limitProblem, "") << c.name;
    }
}

TEST_F(SceneReaderTest, DenseSectionsBeyondTheAllowanceLoad) {
    // A million faces take 36 MB of memory from 7 MB of file: more than the fixed
    // allowance, well within the bound per byte.
    constexpr u32 kFaces = 1000000;
    std::string faces;
    faces.reserve(kFaces * 7);
    for (u32 i = 0; i < kFaces; ++i) {
        // Indices 0, 1 and 2 as little-endian 16-bit numbers, then 7 for all three edge flags.
        const char face[7] = {0, 0, 1, 0, 2, 0, 7};
        // The length is passed explicitly because the face contains zero bytes.
        faces.append(face, sizeof face);
    }
    SvxBuilder svx;
    svx.Header().Begin(0x0011).Name("dense");
    svx.Begin(0x0111).U32(3).Vec3(0, 0, 0).Vec3(1, 0, 0).Vec3(0, 0, 1).End();
    svx.Begin(0x0211).U32(kFaces).Raw(faces).End();
    svx.End();
    ASSERT_TRUE(LoadBytes(svx.Bytes())) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(scene->meshes->faceCount, kFaces);
}

} // namespace
