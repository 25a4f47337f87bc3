// TV3D_TracksContainer_StandIn: the unit tracks (subsystem 28) until they are
// built: initialised empty, success; the tracks asked for are kept as their
// requests (none is drawn). TV3D_TracksContainer replaces it.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class QR_MainObject;

class TV3D_TracksContainer_StandIn
{
public:
	struct Track
	{
		const QR_MainObject* myModel = nullptr;
		f32 myWidth = 0.0f;
		std::string myTexture;
		s32 mySegments = 0;
		bool myFlag = false;
	};

	[[nodiscard]] bool Init() { return true; }
	// A track behind aModel; the container owns it.
	Track* CreateTrack(const QR_MainObject* aModel, f32 aWidth, const char* aTexture, s32 aSegments, bool aFlag)
	{
		myTracks.push_back(std::make_unique<Track>(Track{aModel, aWidth, aTexture ? aTexture : "", aSegments, aFlag}));
		return myTracks.back().get();
	}

	std::vector<std::unique_ptr<Track>> myTracks;
};
