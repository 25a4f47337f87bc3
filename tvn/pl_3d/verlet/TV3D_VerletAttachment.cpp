#include "TV3D_VerletAttachment.h"

#include "QC_Matrix44.h"
#include "QR_MainObject.h"

bool TV3D_VerletAttachment::GetBonePosition(QC_Vector3f& aPosition) const
{
	QC_Matrix44 matrix;
	// The model's own range check: -1 and indices past its bones read nothing.
	if (!myModel || !myModel->GetBoneMatrix(myBoneIndex, matrix))
		return false;
	aPosition = QC_Vector3f(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]);
	return true;
}
