// tone: plays 440 Hz for 400 ms and names the SDL module that played it on the standard
// error (through stdio, so that the console's 80 columns do not break the line);
// `tone measure FILE` reads what SDL's disk audio driver recorded (16-bit mono samples)
// and prints the frequency of the square wave in it. The install test runs both.
#include <brivel.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The file of the loaded SDL module, from the process's own map of loaded files.
std::string loadedModule() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    std::size_t path = line.find('/');
    if (path != std::string::npos && line.find("libbrivel_sdl", path) != std::string::npos) return line.substr(path);
  }
  return "none";
}

// Whole periods between the first and last sign change, over the time between them.
int measure(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::size_t> edges;
  int previous = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8));
    int sign = (sample > 0) - (sample < 0);
    if (sign != 0 && previous != 0 && sign != previous) edges.push_back(i / 2);
    if (sign != 0) previous = sign;
  }
  if (edges.size() < 3) {
    std::cout << "no tone in " << bytes.size() << " bytes\n";
    return 1;
  }
  const double seconds = static_cast<double>(edges.back() - edges.front()) / 44100.0;
  std::cout << "tone " << static_cast<int>((edges.size() - 1) / 2.0 / seconds + 0.5) << " Hz\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "measure") return measure(argv[2]);
  brivel::startProgram();
  brivel::speakerOn(440);
  brivel::sleepMs(400);
  brivel::speakerOff();
  std::fprintf(stderr, "module %s\n", loadedModule().c_str());
  brivel::quitProgram(0);
}
