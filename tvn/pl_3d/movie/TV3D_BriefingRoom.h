// TV3D_BriefingRoom: an in-engine cinematic (QM_Movie) shown on its own,
// away from the map: an empty space lit by the movie's lights and a white
// side light that follows the camera, with the environment cube map of the
// page. The movie player makes one for each out-of-map page and the movie
// menu backdrop one for a menu background; the renderer's frame draws it
// (TV3D_RAdeziPlayer::RenderOutOfMap or the backdrop's Render).
//
// Drawn in one pass through the movie's own view: the movie places its
// items, drives the view's camera from its camera and adds its lights; the
// room submits every visible model and renders the view's queue. The stencil
// and soft shadows, the heat haze, the war filter and the bloom set-up of
// the original's room wait for the shadow manager, the post effects and the
// bloom object (not built).
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class QM_Movie;
class QR_Texture;

class TV3D_BriefingRoom
{
public:
	// The environment map's fallback.
	static constexpr const char* DEFAULT_CUBE_MAP = "surfaces/textures/defaultcubemap";
	static constexpr u32 CUBE_MAP_FLAGS = 0x4001;

	TV3D_BriefingRoom();
	~TV3D_BriefingRoom();
	TV3D_BriefingRoom(const TV3D_BriefingRoom&) = delete;
	TV3D_BriefingRoom& operator=(const TV3D_BriefingRoom&) = delete;

	// The cube map (a trailing ".cube" cut off; the default cube map when it
	// is missing; false, logged, when that is missing too) and the bloom
	// set-up's name. Empty names load nothing.
	bool Init(const char* anEnvMap, const char* aBloomSetup, const char* aBloomFile);
	// The movie of a file (the binary form, else the scene text); false
	// when neither loads.
	bool LoadRAdezi(const char* aFile);
	// The room takes the movie (owned from now on).
	bool SetMovie(QM_Movie* aMovie);
	void ClearMovie();
	QM_Movie* GetMovie() const { return myMovie; }
	void Render();
	// "%f %f %f %f %f": red, green, blue, power, yaw (defaults 1, 1, 1, 1,
	// 0); a colour above 1 is taken as 0..255.
	void SetSideLightParams(const char* aParameters);

	bool myForceShadowsFlag = false;
	f32 mySideLight[5] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}; // red, green, blue, power, yaw
	QR_Texture* GetCubeMap() const { return myCubeMap; }

private:
	QM_Movie* myMovie = nullptr;
	bool myBloomAppliedFlag = false;
	std::string myBloomSetup;
	QR_Texture* myCubeMap = nullptr; // one reference
};
