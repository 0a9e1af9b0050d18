#include "platform/window/SdlAudioDevice.h"

#include "platform/app/Log.h"
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace rr {

namespace {

#ifdef __linux__
// ALSA reports every failed probe straight to stderr, eight lines for a machine without a sound
// card. Only the one line below should say that there is no sound; ALSA's own words go to the
// debug log. The handler is ALSA's global one, so setting it in the copy of the library that SDL
// is about to load is enough.
void quietAlsa(const char* file, int line, const char* function, int err, const char* format, ...) {
    Log::debug("ALSA: ", format ? format : "", " (", function ? function : "", " at ",
               file ? file : "", ":", line, ", error ", err, ")");
}

void silenceAlsaProbes() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa)
            return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(quietAlsa);
        return true;
    }();
    (void)done;
}
#else
void silenceAlsaProbes() {}
#endif

// Runs on SDL's audio thread: the mixer reads only its own snapshot there.
void feed(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    const int frames = bytes / static_cast<int>(sizeof(float) * SdlAudioDevice::channels);
    mixer->mix(reinterpret_cast<float*>(stream), frames, SdlAudioDevice::channels);
}

} // namespace

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer) : mixer(mixer) {
    if (!start())
        close();
}

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::start() {
    silenceAlsaProbes();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("no sound: ", SDL_GetError());
        return false;
    }
    audioStarted = true;
    return openDevice();
}

bool SdlAudioDevice::openDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = AudioMixer::sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = channels;
    wanted.samples = bufferFrames;
    wanted.callback = feed;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    // Only the buffer size may change; SDL converts rate, format and channels for the card.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        Log::warn("no sound: cannot open an audio device: ", SDL_GetError());
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driverName = name ? name : "";
    Log::debug("sound on SDL's ", driverName, " driver, ", obtained.samples, " frames a buffer");
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device != 0) {
        // Waits for a callback under way, so the mixer is never mixed into after this.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
        // The last user of SDL also frees what the subsystems leave behind.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
    driverName.clear();
}

} // namespace rr
