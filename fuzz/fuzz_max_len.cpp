// libFuzzer caps its inputs at 4,096 bytes unless told otherwise, which keeps out every
// case that breaks a parser by depth or length: children nested thousands of levels, a
// value nested a hundred thousand deep, a table of thousands of entries. Every target
// links this, so a plain run takes inputs up to a megabyte; -max_len on the command line
// still wins.
#include <cstring>
#include <vector>

namespace {

char kMaxLen[] = "-max_len=1048576";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
  }
  // libFuzzer reads its flags after this returns, from the arguments left here.
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  args.insert(args.begin() + 1, kMaxLen);
  args.push_back(nullptr);
  *argc += 1;
  *argv = args.data();
  return 0;
}
