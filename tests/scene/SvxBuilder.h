#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/IntTypes.h"
#include "scene/SceneFileIo.h"

// Builds scene files byte by byte through the writer primitives, so that tests can
// make well-formed files and damage them on purpose. Chunks nest: Begin pushes,
// End pops and fills in the end offset (or a given wrong one).
class SvxBuilder {
public:
    SvxBuilder() : file_(std::tmpfile()) {}
    ~SvxBuilder() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    SvxBuilder(const SvxBuilder&) = delete;
    SvxBuilder& operator=(const SvxBuilder&) = delete;

    std::FILE* file() { return file_; }

    SvxBuilder& Header() {
        fileEnd_ = BeginSceneFile(file_);
        return *this;
    }
    SvxBuilder& Begin(u16 id) {
        open_.push_back(BeginChunk(file_, id));
        return *this;
    }
    // Ends the innermost chunk at the current position, or at end when it is not 0.
    SvxBuilder& End(u32 end = 0) {
        EndChunk(file_, open_.back(), end);
        open_.pop_back();
        return *this;
    }
    SvxBuilder& U8(u8 v) {
        WriteByte(file_, v);
        return *this;
    }
    SvxBuilder& U16(u16 v) {
        WriteU16(file_, v);
        return *this;
    }
    SvxBuilder& U32(u32 v) {
        WriteU32(file_, v);
        return *this;
    }
    SvxBuilder& F32(float v) {
        WriteF32(file_, v);
        return *this;
    }
    SvxBuilder& Vec3(float x, float y, float z) {
        WriteVec3(file_, x, y, z);
        return *this;
    }
    SvxBuilder& Color(float r, float g, float b) {
        WriteColor(file_, r, g, b);
        return *this;
    }
    SvxBuilder& Name(const char* name) {
        WriteName(file_, name);
        return *this;
    }
    SvxBuilder& Raw(const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        return *this;
    }
    long Position() { return std::ftell(file_); }

    // The bytes written so far, with the header's file end set to their length
    // (or to fileEnd when it is not 0).
    std::vector<u8> Bytes(u32 fileEnd = 0) {
        if (fileEnd_ >= 0) {
            EndChunk(file_, fileEnd_, fileEnd);
        }
        std::fflush(file_);
        long length = std::ftell(file_);
        std::vector<u8> bytes(static_cast<size_t>(length));
        std::rewind(file_);
        size_t got = std::fread(bytes.data(), 1, bytes.size(), file_);
        bytes.resize(got);
        std::fseek(file_, 0, SEEK_END);
        return bytes;
    }

    // Common pieces of well-formed files.
    SvxBuilder& GlobalInfo() { return Begin(0x0001).Color(0.2f, 0.4f, 0.6f).Color(0, 0, 1).End(); }
    // A mesh chunk with one triangle (vertices given in the file's axes).
    SvxBuilder& Triangle(const char* name) {
        Begin(0x0011).Name(name);
        Begin(0x0111).U32(3).Vec3(0, 0, 0).Vec3(1, 0, 0).Vec3(0, 0, 1).End();
        Begin(0x0211).U32(1).U16(0).U16(1).U16(2).U8(7).End();
        return End();
    }
    SvxBuilder& Omni(const char* name) {
        Begin(0x0041).Name(name).Vec3(1, 2, 3).Color(1, 1, 1);
        return Begin(0x0141).End().End();
    }
    SvxBuilder& CameraChunk(const char* name) {
        Begin(0x0051).Name(name);
        for (int i = 0; i < 12; ++i) {
            F32(static_cast<float>(i));
        }
        return F32(0).F32(0).F32(0).F32(45).F32(1).F32(500).End();
    }

private:
    std::FILE* file_;
    long fileEnd_ = -1;
    std::vector<long> open_;
};
