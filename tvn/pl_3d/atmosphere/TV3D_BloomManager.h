// TV3D_BloomManager: the glow over the 3D view. Active bloom set-ups
// (TV3D_BloomSetup) are drawn in order, each phase with its set-up's weight:
// a phase grades "pl_3dview" straight onto the composite target, or draws
// it into the 400 x 300 targets "pl_bloom0" / "pl_bloom1" (with masking,
// through the half-screen "pl_bloommedres"), blurs it there and composites
// it back over the 3D view's viewport, all through the passes of
// "surfaces/game/bloom.sur". Ramp textures and pass instances are cached.
//
// The renderer owner (PL3D_Render) makes, creates and destroys the one
// manager (ourInstance) with the engine and registers its "Bloom." console
// commands (RegisterCommands); the world's frame update cross-fades to the
// mood's set-up, the briefing room sets its own, and the world's post-effect
// step renders it after the war filter. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TV3D_BloomColorRamp.h"

#include <string>
#include <vector>

class QR_Console;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;
class TV3D_BloomSetup;
struct QR_RenderStates;

class TV3D_BloomManager
{
public:
	// The set-up file a new manager reads, and "Bloom.Save"'s default file.
	static constexpr const char* DEFAULT_FILE = "effects/bloom/defaultbloom.ini";
	static constexpr const char* SAVE_FILE = "_saved_bloomsetup.ini";
	// The pass kinds of "surfaces/game/bloom.sur", in its pass names' order.
	enum PassKind : s32
	{
		PASS_BLUR = 0,
		PASS_BLUR_DESATURATE,
		PASS_BLUR_RAMPED,
		PASS_BLUR_DESATURATE_RAMPED,
		PASS_KERNEL,
		PASS_KERNEL_BLEED_LIGHT,
		PASS_KERNEL_BLEED_DARK,
		PASS_SIMPLE_COPY,
		PASS_MASKED_COPY,
		PASS_COUNT,
	};
	// Sources and targets: "pl_3dview", "pl_bloom0", "pl_bloom1",
	// "pl_bloommedres".
	enum Target : s32
	{
		TARGET_VIEW = 0,
		TARGET_BLOOM0,
		TARGET_BLOOM1,
		TARGET_MEDRES,
	};
	// The custom constants the passes read: the colour, then the punch or
	// the mask factor, then the source's texel size and the kernel's axis.
	static constexpr s32 CONSTANT_FIRST = 6;

	static inline TV3D_BloomManager* ourInstance = nullptr;

	explicit TV3D_BloomManager(s32 aFirstPhaseId = 0);
	~TV3D_BloomManager();
	TV3D_BloomManager(const TV3D_BloomManager&) = delete;
	TV3D_BloomManager& operator=(const TV3D_BloomManager&) = delete;

	// Releases what exists, the default file, the view and the state blocks.
	void Create();
	// Targets, view, state blocks, caches and every active set-up.
	void Destroy();
	// The "Bloom." commands (not "Bloom.Enable", the renderer owner's).
	static void RegisterCommands(QR_Console& aConsole);

	// An empty aFile means the current file (myFileName).
	void Set(const char* aName, const char* aFile);
	void FadeTo(const char* aName, f32 aFadeTime, const char* aFile);
	void PlayOnce(const char* aName, f32 aDelay, f32 aFadeIn, f32 aHold, f32 aFadeOut, const char* aFile);
	// Nothing when the first active set-up has that name already.
	void CrossFadeTo(const char* aFile, const char* aName, f32 aFadeOut, f32 anExtraDelay, f32 aFadeIn);
	void RemoveSetup(const char* aName);
	void RemoveAllSetups();
	void EnableDemo();
	void StopDemo();
	void StartTest(const char* aFile, const char* aName);
	// The test set-up alone, read again from its file ("Bloom.Test U").
	void ReloadTest();
	// Writes every active set-up with its phases; false when the file
	// cannot be written.
	bool Save(const char* aFile) const;
	// The same text in memory.
	std::string WriteText() const;
	void ClearTargets();
	// One frame: the demo and the test, the weights, then every phase.
	void Render();

	s32 GetSetupCount() const { return myActiveSetups.Count(); }
	TV3D_BloomSetup* GetSetup(s32 anIndex) const { return myActiveSetups[anIndex]; }
	// The ramp texture of an equal ramp, made the first time (null without
	// a renderer).
	QR_Texture* GetRampTexture(const TV3D_BloomColorRamp& aRamp);
	s32 GetRampCount() const { return s32(myRamps.size()); }

	std::string myFileName = DEFAULT_FILE; // up to 255 characters
	// The world's own set-up: the mood's "default" changes back to it.
	std::string myWorldFile;
	std::string myWorldSetup;
	bool myEnabledFlag = true;
	bool myDemoFlag = false;
	bool myTestFlag = false;
	f32 myViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
	QR_Texture* myCompositeTarget = nullptr; // null: the back buffer
	s32 myTargetMemory = 0;
	s32 myFrameNumber = 0; // frames drawn while enabled

	// The developer modes, one set for the process.
	static inline std::vector<std::string> ourDemoList;
	static inline s32 ourDemoIndex = 0;
	static inline f32 ourDemoTimer = 0.0f;
	static inline std::string ourTestFile;
	static inline std::string ourTestName;
	static inline s32 ourTestFrame = 0;

private:
	struct RampEntry
	{
		TV3D_BloomColorRamp myRamp;
		QR_Texture* myTexture = nullptr;
	};
	struct PassEntry
	{
		s32 myKind = 0;
		s32 mySource = 0;
		bool myHasRampFlag = false;
		TV3D_BloomColorRamp myRamp;
		QR_SurfaceInstance* myInstance = nullptr;
		s32 myPassIndex = 0;
	};

	void PrivAdd(TV3D_BloomSetup* aSetup);
	const char* PrivFile(const char* aFile) const;
	QR_Texture* PrivTarget(s32 aTarget) const;
	bool PrivMakeTargets(bool aMaskFlag);
	PassEntry* PrivPass(s32 aKind, s32 aSource, s32 aTarget, const TV3D_BloomColorRamp* aRamp);
	void PrivDraw(s32 aKind, s32 aSource, s32 aTarget, const TV3D_BloomColorRamp* aRamp, s32 aSourceBlend,
		s32 aDestBlend, const f32 (&aColor)[4], const f32 (&aSecond)[4], s32 anAxis);
	void PrivRenderPhase(const struct TV3D_BloomPhase& aPhase, f32 aWeight);
	void PrivReleaseTargets();

	QC_GrowingArray<TV3D_BloomSetup*> myActiveSetups;
	std::vector<RampEntry> myRamps;
	std::vector<PassEntry> myPasses;
	QR_RenderStates* myIntermediateStates = nullptr;
	QR_RenderStates* myFinalStates = nullptr;
	QR_View* myView = nullptr;
	QR_Texture* myBloom0 = nullptr;
	QR_Texture* myBloom1 = nullptr;
	QR_Texture* myMedRes = nullptr;
	QR_Texture* myFrameTarget = nullptr; // this frame's composite target
	s32 myMedResSize[2] = {0, 0};
};
