// PL3D_WindSource: one thing of the 3D world that blows the grass and the
// water flat around it (a helicopter's rotor downwash). It follows a model:
// once a frame (AddAllToGrassWind, from the world's render before the grass
// and the water draw) every source that is not switched off adds its
// model's position to the shared grass wind (TV3D_GrassWind::AddSource)
// while that object exists.
//
// A source joins the process-wide list when it is made and leaves it when it
// is deleted; from then on no frame draws its spot. The owner (a unit's
// representation) keeps the model pointer current and switches the source
// off while the model is hidden; a source without a model adds nothing.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_MainObject;

class PL3D_WindSource
{
public:
	explicit PL3D_WindSource(const QR_MainObject* aModel);
	~PL3D_WindSource();
	PL3D_WindSource(const PL3D_WindSource&) = delete;
	PL3D_WindSource& operator=(const PL3D_WindSource&) = delete;

	// The model whose position the source takes (null none; not owned).
	void SetModel(const QR_MainObject* aModel) { myModel = aModel; }
	const QR_MainObject* GetModel() const { return myModel; }
	void SetSwitchedOff(bool anOffFlag) { mySwitchedOffFlag = anOffFlag; }
	bool IsSwitchedOff() const { return mySwitchedOffFlag; }

	// This source's part of the frame: its model's position to the grass
	// wind, unless switched off or without a model or a grass wind object.
	void AddToGrassWind() const;
	// Every live source's part of the frame, in the order they were made.
	static void AddAllToGrassWind();
	// The live sources.
	static s32 GetCount() { return s32(ourSources.size()); }

private:
	const QR_MainObject* myModel = nullptr;
	bool mySwitchedOffFlag = false;

	static inline std::vector<PL3D_WindSource*> ourSources;
};
