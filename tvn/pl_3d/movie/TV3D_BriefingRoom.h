// TV3D_BriefingRoom: an in-engine cinematic (QM_Movie) shown on its own,
// away from the map: an empty space lit by the movie's lights and a white
// side light that follows the camera, with the environment cube map of the
// page. The movie player makes one for each out-of-map page and the movie
// menu backdrop one for a menu background; the renderer's frame draws it
// (TV3D_RAdeziPlayer::RenderOutOfMap or the backdrop's Render).
//
// Drawn through the movie's own view in passes: the ambient pass (opaque
// meshes, no light), one pass for each light of the view but the kinds 2
// and 3 (opaque lit meshes lit by that light alone, its stencil shadows
// first when soft shadows are available or the room forces them), and the
// final pass (transparent meshes and emitters, then the view's queues and
// the renderer's queued lines). During the passes every model's light mask
// and the current light's mask are MOVIE_LIGHT_MASK, so a model's light set
// holds the current light only. With a bloom set-up applied the heat haze
// and the bloom step follow: when the renderer owner has its post-effect
// target ("pl_3dview"), the heat sub-meshes the passes queued (meshes drawn
// with "DISTORT", PL3D_DistortionList) are drawn the way the world's
// distortion pass draws them, over the room's picture copied into the
// target. Every frame ends with the distortion list empty, drawn or not. The side light is the view's side-light block (SIDESPEC_DATA4X3:
// two directions, then red, green, blue and power); the eight shadow
// strengths are the renderer's CUSTOM14 and CUSTOM15 constants.
//
// The scripted camera lives on the player side and is reached through
// ourCameraHooks, which the player side installs: the room makes its own
// when none exists at its construction and deletes it with itself;
// otherwise it drives the process-wide one, looked up again each frame.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QM_Movie;
class QM_MovieItem;
class QR_Camera;
class QR_Light;
class QR_MainObject;
class QR_SurfaceInstance;
class QR_Texture;
class QR_View;

// The room's scripted camera on the player side (null hooks: none).
struct TV3D_BriefingRoomCameraHooks
{
	// A new scripted camera when none exists, else null.
	void* (*myCreate)() = nullptr;
	// With the room's own camera, or null for the process-wide one: when it
	// is grabbed, one update applied to aViewCamera; the letterbox bars over
	// aViewCamera's viewport.
	void (*myUpdate)(void* aCamera, QR_Camera& aViewCamera) = nullptr;
	void (*myRenderBars)(void* aCamera, QR_Camera& aViewCamera) = nullptr;
	void (*myDestroy)(void* aCamera) = nullptr;
};

class TV3D_BriefingRoom
{
public:
	static inline TV3D_BriefingRoomCameraHooks ourCameraHooks;

	// The environment map's fallback.
	static constexpr const char* DEFAULT_CUBE_MAP = "surfaces/textures/defaultcubemap";
	static constexpr u32 CUBE_MAP_FLAGS = 0x4001;
	// The mask of the lit models and of the light whose pass is drawn.
	static constexpr s32 MOVIE_LIGHT_MASK = 0x10000000;
	// QR_MainObject::Render's pass masks of the three passes.
	static constexpr u32 AMBIENT_RENDER_PASS = 9;
	static constexpr u32 LIGHT_RENDER_PASS = 1;
	static constexpr u32 FINAL_RENDER_PASS = 6;
	// The first of the two renderer constants (QR_Render::myCustomConstants)
	// that hold the eight shadow strengths.
	static constexpr s32 SHADOW_STRENGTH_CONSTANT = 14;

	enum PassKind : s32
	{
		PASS_AMBIENT = 0,
		PASS_LIGHT = 1,
		PASS_FINAL = 2,
	};

	// Makes the room's own scripted camera when none exists; registers
	// "MovieCullProjected" with the console when one exists.
	TV3D_BriefingRoom();
	~TV3D_BriefingRoom();
	TV3D_BriefingRoom(const TV3D_BriefingRoom&) = delete;
	TV3D_BriefingRoom& operator=(const TV3D_BriefingRoom&) = delete;

	// The cube map (a trailing ".cube" cut off; the default cube map when it
	// is missing; false, logged, when that is missing too) and, with both
	// names and a bloom object, the bloom set-up aBloomSetup of aBloomFile.
	// Empty names load nothing.
	bool Init(const char* anEnvMap, const char* aBloomSetup, const char* aBloomFile);
	// The movie of a file (the binary form, else the scene text) with the
	// stencil shadow of each model ("<model>.sdw", when that file exists);
	// false when neither form loads.
	bool LoadRAdezi(const char* aFile);
	// The room takes the movie (owned from now on).
	bool SetMovie(QM_Movie* aMovie);
	// Deletes the models' stencil shadows and the movie and removes the
	// applied bloom set-up.
	void ClearMovie();
	QM_Movie* GetMovie() const { return myMovie; }
	void Render();
	// "%f %f %f %f %f": red, green, blue, power, yaw (defaults 1, 1, 1, 1,
	// 0); a colour above 1 is taken as 0..255.
	void SetSideLightParams(const char* aParameters);

	// Whether a projector's cone holds a model: the cone's apex is pulled
	// back along the light from the light's position by the model's bounding
	// radius times a factor of the cone's half angle (its own factor for
	// the shadows, aShadowFlag), and the model's centre must lie within the
	// half angle seen from there.
	static bool IsInProjectorCone(const QR_Light& aLight, const QR_MainObject& aModel, bool aShadowFlag);

	bool myForceShadowsFlag = false;
	f32 mySideLight[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}; // red, green, blue, power, yaw
	// Console variable: projectors light and shadow only the models in
	// their cone.
	bool MovieCullProjected = true;
	QR_Texture* GetCubeMap() const { return myCubeMap; }
	bool IsBloomApplied() const { return myBloomAppliedFlag; }

private:
	// Soft shadows need the renderer's soft-shadow object and post-effect
	// target.
	static bool PrivSoftShadowsAvailable();
	// The view's side-light block from its camera and the room's side light.
	void PrivSetSideLight(QR_View& aView) const;
	// The models of the current pass into the current view.
	void PrivSubmitModels();
	// Whether a model item takes part in the current pass.
	bool PrivIsSubmitted(const QM_MovieItem& anItem, const QR_MainObject& aModel, bool aShadowFlag) const;
	void PrivRenderShadows(QR_View& aView, QR_Light& aLight, bool aSoftFlag);
	// The queued heat sub-meshes over the room's picture, through the
	// renderer owner's post-effect target (nothing without one).
	void PrivRenderHeatHaze(QR_View& aView);
	// Deletes the stencil shadows and the movie (the bloom set-up stays).
	void PrivDeleteMovie();

	// The room's own scripted camera (null: the process-wide one, if any)
	// and how it is deleted.
	void* myScriptCamera = nullptr;
	void (*myScriptCameraDestroy)(void* aCamera) = nullptr;
	QM_Movie* myMovie = nullptr;
	bool myBloomAppliedFlag = false;
	std::string myBloomSetup;
	QR_Texture* myCubeMap = nullptr; // one reference
	// The heat-haze surface sampling the post-effect target (owned; made
	// when the target exists).
	QR_SurfaceInstance* myHeatHazeSurface = nullptr;
	// The pass being drawn.
	u32 myRenderPass = 0;
	u32 myExclusionBits = 0;
	QR_Light* myCurrentLight = nullptr;
	// The lights of the frame's light passes (kept to reuse its storage).
	std::vector<const QR_Light*> myPassLights;
	PassKind myPassKind = PASS_AMBIENT;
};
