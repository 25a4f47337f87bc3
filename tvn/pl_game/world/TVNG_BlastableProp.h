// TVNG_BlastableProp: a map prop whose type has "myIsBlastableFlag": a
// blastable object (TVNG_GameObject_Blastable) with its type's armour and
// health, the object id of its map instance, the height it was placed at
// and the depth the ground last sank under it.
//
// Main thread only.
#pragma once

#include "TVNG_GameObject_Blastable.h"

class TVNO_PropType;

class TVNG_BlastableProp : public TVNG_GameObject_Blastable
{
public:
	TVNG_BlastableProp(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition);
	~TVNG_BlastableProp() override;

	const TVNO_PropType& GetType() const { return *myType; }
	f32 GetInitialHeight() const { return myInitialHeight; }
	f32 GetGroundDepth() const { return myGroundDepth; }
	void SetGroundDepth(f32 aDepth) { myGroundDepth = aDepth; }

private:
	const TVNO_PropType* myType;
	f32 myInitialHeight;
	f32 myGroundDepth;
};
