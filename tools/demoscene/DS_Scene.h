// DS_Scene: the demo scene of tools/demoscene and bench/bench_render. It loads
// the demo content of data/ through the real renderer, GUI, sound engine and
// physics world and steps it at a fixed step: the harbor's ground with
// debris boxes dropped on it (the physics world), three models (the figure
// walking), the wreck's fire and smoke, a scorch decal and a lamp's light
// flare (the renderer), the demo screen with its label and button (the
// GUI), the scene's sound set (the sound engine,
// mixed block by block on demand so that a run gives the same samples every
// time) and each step's frame, whose caption counts the boxes at rest.
//
// With a device (renderer type 2, the GL back end, headless through EGL) the
// chosen frames are read with the renderer's screen capture and written as
// PNG files; the post-mix tap is written as a WAV file. Without one
// (renderer type 0) the same steps run and no picture is written.
//
// The working folder is the data folder (its ".zadiv" sources compile on
// first load). Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

struct DS_SceneOptions
{
	bool myDeviceFlag = true;
	s32 myWidth = 192;
	s32 myHeight = 128;
	f32 myStep = 1.0f / 60.0f;
	s32 myStepCount = 120;
	// Steps whose frame is written (0 is the first).
	std::vector<s32> myCapturedSteps;
	// Where the frames, the WAV and the debris report go (empty: nothing is
	// written, as in the benchmark).
	std::string myOutFolder;
	// Mix the sound set (the benchmark draws only).
	bool mySoundFlag = true;
};

class DS_Scene
{
public:
	DS_Scene();
	~DS_Scene();
	DS_Scene(const DS_Scene&) = delete;
	DS_Scene& operator=(const DS_Scene&) = delete;

	// Makes the renderer, the GUI, the sound engine and the physics world and
	// loads the content; false, reported on stderr, when a part fails.
	[[nodiscard]] bool Open(const DS_SceneOptions& anOptions);
	// One fixed step: physics, sounds, the frame (written when chosen).
	[[nodiscard]] bool Step();
	// Writes the WAV and the debris report; the files written are listed in
	// myWrittenFiles.
	[[nodiscard]] bool Finish();
	void Close();

	s32 GetStepIndex() const { return myStepIndex; }
	s32 GetDebrisCount() const;
	s32 GetParticleCount() const;

	std::vector<std::string> myWrittenFiles;

private:
	struct Parts;
	[[nodiscard]] bool PrivOpenRenderer();
	[[nodiscard]] bool PrivOpenGui();
	[[nodiscard]] bool PrivOpenSound();
	[[nodiscard]] bool PrivOpenPhysics();
	[[nodiscard]] bool PrivOpenModelsAndEffect();
	void PrivStepModelsAndEffect();
	void PrivStepSound();
	[[nodiscard]] bool PrivDrawFrame();
	void PrivShowDebrisAtRest();

	DS_SceneOptions myOptions;
	std::unique_ptr<Parts> myParts;
	s32 myStepIndex = 0;
};
