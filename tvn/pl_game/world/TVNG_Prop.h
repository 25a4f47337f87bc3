// TVNG_Prop: a map prop that is only scenery: a static object with its
// type's shape that blocks lines and movement and ignores damage. It keeps
// its type, the object id (the name hash of the map's prop instance), the
// height it was placed at and the depth the ground last sank under it, so
// that the prop container can lower it onto a crater.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "TVNG_GameObject_Static.h"

class TVNO_PropType;

class TVNG_Prop : public TVNG_GameObject_Static
{
public:
	// Takes a reference on aShape; placed at aPosition with anOrientation.
	TVNG_Prop(TVNO_CollisionObject* aShape, const TVNO_PropType& aType, u32 anObjectId, const QC_Vector3f& aPosition,
		const QC_Matrix33& anOrientation);
	~TVNG_Prop() override;

	const TVNO_PropType& GetType() const { return *myType; }
	u32 GetObjectId() const { return myObjectId; }
	f32 GetInitialHeight() const { return myInitialHeight; }
	f32 GetGroundDepth() const { return myGroundDepth; }
	void SetGroundDepth(f32 aDepth) { myGroundDepth = aDepth; }

private:
	const TVNO_PropType* myType;
	u32 myObjectId;
	f32 myInitialHeight;
	f32 myGroundDepth;
};
