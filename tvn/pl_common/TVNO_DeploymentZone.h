// One deployment zone: a region of the map given by a greyscale mask image
// of 256 x 256 pixels, named by the image's file name, where a team may
// receive reinforcements. The mask is kept at 32 bits per pixel and mirrored
// left to right when loaded, so that column x of the mask is tile x of the
// map (tile = 1/256 of the grid's width, row = z).
//
// Made and owned by TVNO_DeploymentZoneManager (Create deletes a zone whose
// Init fails). The zone is persistent with no members of its own: the
// manager saves its name and makes it again on load. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Str.h"
#include "QC_Types.h"

class QC_Image;

class TVNO_DeploymentZone : public PLCO_Persistent<TVNO_DeploymentZone>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNO_DeploymentZone";

	enum : s32
	{
		// The only mask size a zone takes: one pixel per map tile.
		MASK_SIDE = 256,
	};

	// A zone loaded from the mask aFileName; null (logged) when Init fails.
	[[nodiscard]] static TVNO_DeploymentZone* Create(const char* aFileName);
	~TVNO_DeploymentZone() override;
	TVNO_DeploymentZone(const TVNO_DeploymentZone&) = delete;
	TVNO_DeploymentZone& operator=(const TVNO_DeploymentZone&) = delete;

	// Loads the mask through the file layer (the name, which comes from the
	// game data or a save, confined to the data folder); false, logged, for
	// an empty name, a name that leaves the folder, a file that does not
	// load or a mask that is not 256 x 256.
	[[nodiscard]] bool Init(const char* aFileName);

	// The mask value (its grey level, 0 outside the zone) of tile column aX
	// and row aZ, each 0 to 255.
	u8 GetMaskValue(s32 aX, s32 aZ) const;
	const char* GetName() const { return myName.GetText() ? myName.GetText() : ""; }

private:
	TVNO_DeploymentZone();

	QC_Image* myMask;
	QC_Str<char> myName;
};
