/*
 * Places the two generated files in the program's read-only data at assembly time and hands each
 * out as a pointer and a length, without copying.
 */
#include "scenedemo/program/native/scene_resources.h"

// HX_SCENE_FILE and HX_SCENE_TEXTURE name the generated files.
asm(".section .rodata\n"
    ".balign 16\n"
    "hxdemo_scene_file: .incbin \"" HX_SCENE_FILE "\"\n"
    "hxdemo_scene_file_end:\n"
    ".balign 16\n"
    "hxdemo_scene_texture: .incbin \"" HX_SCENE_TEXTURE "\"\n"
    "hxdemo_scene_texture_end:\n"
    ".previous\n");

extern "C" const uint8_t hxdemo_scene_file[], hxdemo_scene_file_end[], hxdemo_scene_texture[],
    hxdemo_scene_texture_end[];

namespace hxdemo {

// The end label directly follows the bytes, so the distance between the labels is the file's
// length.
ResourceBytes sceneFile() { return {hxdemo_scene_file, std::size_t(hxdemo_scene_file_end - hxdemo_scene_file)}; }

ResourceBytes sceneTexture() {
  return {hxdemo_scene_texture, std::size_t(hxdemo_scene_texture_end - hxdemo_scene_texture)};
}

} // namespace hxdemo
