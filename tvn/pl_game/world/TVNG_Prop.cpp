/*
 * Builds a prop on the static base class and records its placement height, the level that later
 * sinking is measured from.
 */
#include "TVNG_Prop.h"

TVNG_Prop::TVNG_Prop(TVNO_CollisionObject* aShape, const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition,
	const QC_Matrix33& anOrientation)
	: TVNG_GameObject_Static(aShape)
	, myType(&aType)
	, myObjectId(anObjectId)
	, myInitialHeight(aPosition.y)
	, myGroundDepth(0.0f)
{
	SetOrientation(anOrientation);
	SetPosition(aPosition);
}

TVNG_Prop::~TVNG_Prop() = default;
