// TV3D_ShadowBlobInstance: a blob template's rectangles placed under one
// model. Each part has a grid of 8 x 8 points over its rectangle that Update
// drops onto the ground (the higher of the ground objects and the height
// field at each point, 0.3 above it; 0.1 without a map) whenever the part's
// transform source (the model or its bone) has moved or turned since the
// last time. The stamp is the whole placement (rotation and position), so a
// unit that drives straight takes its blob along.
//
// The grids' points are in world space and drawn as they are by the shadow
// manager's blob pass. Main thread.
#pragma once

#include "TV3D_ShadowInstance.h"

#include "QC_Types.h"

#include <vector>

class QC_Matrix44;
class TV3D_ShadowBlobTemplate;

struct TV3D_ShadowBlobGrid
{
	enum : s32
	{
		SIDE = 8,
		POINTS = SIDE * SIDE,
		INDICES = (SIDE - 1) * (SIDE - 1) * 6,
	};

	s32 myBoneIndex = -1; // -1: the model
	// The source's placement at the last recomputation (rows 0 to 3 of its
	// matrix); 2.0 in every element at creation, which no placement has.
	f32 myStamp[12] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f};
	f32 myPoints[POINTS * 3] = {};
	s32 myPointCount = POINTS;
	u16 myIndices[INDICES] = {};
	s32 myIndexCount = INDICES;
	s32 myWidth = SIDE;
	s32 myHeight = SIDE;
	// Recomputations since creation (the tests count them).
	s32 myUpdateCount = 0;
};

class TV3D_ShadowBlobInstance : public TV3D_ShadowInstance
{
public:
	// One grid per part of aTemplate, following the model until Init binds
	// the bones.
	TV3D_ShadowBlobInstance(QR_MainObject* aModel, TV3D_ShadowBlobTemplate* aTemplate);
	// Binds each part with a bone name to the model's bone of that name; false
	// (two ARTTEAM lines) when the model lacks one.
	bool Init();

	void Update(s32 aFirstPart) override;

	TV3D_ShadowBlobTemplate* GetBlobTemplate() const;
	const std::vector<TV3D_ShadowBlobGrid>& GetGrids() const { return myGrids; }
	// The matrix a grid follows, or null (no model).
	const QC_Matrix44* GetSource(s32 aPart) const;

	// The instance asks for the map's second (shadow) height grid.
	u8 myShadowGridFlag = 0;
	// The manager's blob pass this instance's grids were last queued for: a
	// blob reached once per part of a stencil shadow (its companion) is
	// queued once a frame.
	s32 myQueuedPass = -1;

private:
	void PrivRecompute(s32 aPart, const QC_Matrix44& aSource);

	std::vector<TV3D_ShadowBlobGrid> myGrids;
};
