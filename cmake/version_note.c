/* The program's version as an ELF note of our own, linked into every executable we build,
   so that the version of a program file can be read without running it. */
#include <stdint.h>

struct corvello_version_note {
    uint32_t namesz, descsz, type;
    char name[12];
    uint32_t desc[4];
};

__attribute__((section(".note.corvello.version"), used, aligned(4))) static const struct corvello_version_note note = {
    9, 16, 1, "Corvello", {CORVELLO_VERSION_MAJOR, CORVELLO_VERSION_MINOR, CORVELLO_VERSION_RELEASE, CORVELLO_VERSION_BUILD}};
