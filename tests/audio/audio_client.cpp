#include "tests/audio/audio_client.h"

#include <cmath>
#include <cstdlib>

namespace {

template <typename Function>
void bind(HMODULE library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

AudioClient::AudioClient() : library(LoadLibraryA("qm_audio_memory.dll"))
{
    bind(library, init, "BASS_Init");
    bind(library, getVolume, "BASS_GetVolume");
    bind(library, setVolume, "BASS_SetVolume");
    bind(library, musicLoad, "BASS_MusicLoad");
    bind(library, channelPlay, "BASS_ChannelPlay");
    bind(library, stop, "BASS_Stop");
    bind(library, free, "BASS_Free");
    bind(library, takePcm, "qmTakePcm");
    bind(library, setDevicePresent, "qmSetDevicePresent");
}

AudioClient::~AudioClient()
{
    if (library) {
        free();
        FreeLibrary(library);
    }
}

bool AudioClient::bound() const
{
    return library && init && getVolume && setVolume && musicLoad && channelPlay && stop && free && takePcm &&
           setDevicePresent;
}

std::vector<int16_t> AudioClient::take(size_t frames, DWORD timeout) const
{
    std::vector<int16_t> pcm(frames * 2);
    pcm.resize(size_t(takePcm(pcm.data(), DWORD(frames), timeout)) * 2);
    return pcm;
}

double rms(const std::vector<int16_t>& pcm, size_t begin, size_t end)
{
    double sum = 0;
    for (size_t i = begin * 2; i < end * 2; ++i)
        sum += double(pcm[i]) * pcm[i];
    return end > begin ? std::sqrt(sum / double((end - begin) * 2)) : 0;
}

int maxStep(const std::vector<int16_t>& pcm, size_t begin, size_t end)
{
    int largest = 0;
    for (size_t i = (begin + 1) * 2; i < end * 2; ++i)
        largest = std::max(largest, std::abs(pcm[i] - pcm[i - 2]));
    return largest;
}
