// TV3D_VerletAttachment: where a verlet point hangs, a bone of a model
// instance. The bone index is -1 until the attachment's maker resolves it;
// an index the model does not have (or no model) leaves the point at its
// last applied position, which starts at the point's place when the wire is
// inserted. Owned by the point (or, before insertion, by the wire
// description) that holds it.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class QR_MainObject;

struct TV3D_VerletAttachment
{
	QR_MainObject* myModel = nullptr; // not owned
	s32 myBoneIndex = -1;
	std::string myPropName;
	std::string myBoneName;
	QC_Vector3f myLastAppliedPosition;

	// The bone's translation now; false (aPosition untouched) without a model
	// or with a bone index outside the model's bones.
	bool GetBonePosition(QC_Vector3f& aPosition) const;
};
