/*
 * Appends to three parallel arrays, so one index finds a point's position, mass and attachment.
 */
#include "TV3D_VerletWireDesc.h"

#include "TV3D_VerletAttachment.h"

TV3D_VerletWireDesc::~TV3D_VerletWireDesc()
{
	// Deleting a null entry does nothing.
	for (TV3D_VerletAttachment* attachment : myAttachments)
		delete attachment;
}

void TV3D_VerletWireDesc::AddPoint(const QC_Vector3f& aPosition, f32 aMass, TV3D_VerletAttachment* anAttachment)
{
	myPoints.push_back(aPosition);
	myMasses.push_back(aMass);
	myAttachments.push_back(anAttachment);
}
