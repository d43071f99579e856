#pragma once
// Start-up registration of the audio module: the AudioSource component type
// for scene files and the ".wav" loader for AudioClip assets. A clip is named
// after its file ("sounds/cut_body_1" gives the clip "cut_body_1").
namespace zk {

void RegisterAudioModule();

}  // namespace zk
