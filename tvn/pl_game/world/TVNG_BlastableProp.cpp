/*
 * Starts a prop at its type's full health and records its placement height, which later calls to
 * SetPosition leave unchanged.
 */
#include "TVNG_BlastableProp.h"

#include "TVNO_PropType.h"

TVNG_BlastableProp::TVNG_BlastableProp(const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition)
	: TVNG_GameObject_Blastable(aType.GetArmor(), aType.GetHealth(), aType.GetHealth(), anObjectId, aPosition)
	, myType(&aType)
	, myInitialHeight(aPosition.y)
	, myGroundDepth(0.0f)
{
}

TVNG_BlastableProp::~TVNG_BlastableProp() = default;
