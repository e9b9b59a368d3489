#include "platform/SongRender.h"

#include <cstring>

#include "ModuleFile.h"

namespace platform {

SongRender::~SongRender() {
    if (module != nullptr) {
        openmpt_module_destroy(static_cast<openmpt_module*>(module));
    }
}

bool SongRender::Open(const char* file, int rate) {
    if (module != nullptr) {
        openmpt_module_destroy(static_cast<openmpt_module*>(module));
    }
    module = LoadModuleFile(file);
    if (module != nullptr) {
        // Dither noise is drawn afresh on every render; without it the same
        // capture gives the same samples every time.
        openmpt_module_ctl_set_integer(static_cast<openmpt_module*>(module), "dither", 0);
    }
    this->rate = rate;
    ended = module == nullptr || rate <= 0;
    return module != nullptr;
}

void SongRender::Render(std::int16_t* samples, std::size_t frames) {
    std::size_t done = 0;
    // libopenmpt renders at most what its buffer holds per call, and less than
    // asked only at the song's end.
    while (!ended && done < frames) {
        const std::size_t got = openmpt_module_read_interleaved_stereo(
            static_cast<openmpt_module*>(module), rate, frames - done, samples + done * 2);
        done += got;
        ended = got == 0;
    }
    std::memset(samples + done * 2, 0, (frames - done) * 2 * sizeof(std::int16_t));
}

} // namespace platform
