#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

// The bytes of what a show carries from one frame to the next, written value by
// value and read back in the same order. Only values that are copied bit for bit
// go on it (no pointers to follow, nothing to construct), so what is read back is
// exactly what was written.
class MotionTape {
public:
    template <class T> void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "only plain values go on a motion tape");
        const std::size_t at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }

    // False, leaving value as it was, when the tape holds too little after the
    // read position: a tape written by other code than reads it.
    template <class T> bool Take(T& value) {
        static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>,
                      "only plain values come off a motion tape");
        if (bytes.size() - read < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, bytes.data() + read, sizeof(T));
        read += sizeof(T);
        return true;
    }

    void Rewind() { read = 0; }
    std::size_t Size() const { return bytes.size(); }
    std::size_t Capacity() const { return bytes.capacity(); }

private:
    std::vector<std::byte> bytes;
    std::size_t read = 0;
};
