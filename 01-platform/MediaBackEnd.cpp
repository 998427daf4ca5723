#include "01-platform/MediaBackEnd.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "01-platform/FileSystem.h"

namespace platform {

namespace {

std::filesystem::path ProgramFolderOfProcess() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

const MediaBackEnd* LoadMediaModule() {
  const std::filesystem::path folder = ProgramFolderOfProcess();
  std::string failure = "not found beside the program";
  for (const std::filesystem::path& candidate : {folder / kMediaModuleName, folder / ".." / "lib" / kMediaModuleName}) {
    std::error_code error;
    if (folder.empty() || !std::filesystem::exists(candidate, error)) {
      continue;
    }
    // Loaded for the rest of the process: decoders made by it may live until exit.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* reason = dlerror();
      failure = reason != nullptr ? reason : "cannot be loaded";
      break;
    }
    using Entry = const MediaBackEnd* (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(module, "MqMediaBackEnd"))) {
      return entry();
    }
    failure = "it has no entry";
    break;
  }
  std::fprintf(stderr, "media: %s: %s: movies and AVI sound cannot be decoded\n", kMediaModuleName, failure.c_str());
  return nullptr;
}

}  // namespace

const MediaBackEnd* GetMediaBackEnd() {
  static const MediaBackEnd* const backEnd = LoadMediaModule();
  return backEnd;
}

namespace {

// A file that has no host path, or is no regular file, cannot be opened; without the module nothing can be decoded.
// The file is opened here as every data file is (a FIFO in its place would hold the library's own open for good),
// and the decoder takes that open file, so a name replaced in between changes nothing.
template <class Decoder, class Error>
std::unique_ptr<Decoder> OpenThroughModule(std::string_view enginePath, Error& error,
                                           std::unique_ptr<Decoder> (*MediaBackEnd::*open)(FileHandle, Error&)) {
  const std::optional<std::string> host = ToHostPath(enginePath);
  const FileHandle file = host ? OpenRegularHostHandle(*host) : kInvalidFile;
  if (file == kInvalidFile) {
    error = Error::kCannotOpen;
    return nullptr;
  }
  const MediaBackEnd* backEnd = GetMediaBackEnd();
  if (backEnd == nullptr) {
    CloseFile(file);
    error = Error::kUnsupported;
    return nullptr;
  }
  return (backEnd->*open)(file, error);
}

}  // namespace

std::unique_ptr<AudioDecoder> OpenAudioDecoder(std::string_view enginePath, AudioDecoderError& error) {
  return OpenThroughModule(enginePath, error, &MediaBackEnd::openAudio);
}

std::unique_ptr<VideoDecoder> OpenVideoDecoder(std::string_view enginePath, VideoDecoderError& error) {
  return OpenThroughModule(enginePath, error, &MediaBackEnd::openVideo);
}

}  // namespace platform
