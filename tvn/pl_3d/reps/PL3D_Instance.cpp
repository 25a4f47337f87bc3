// A model instance bound to a held template.
#include "PL3D_Instance.h"

#include "QC_Matrix44.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

// Copies the matrix, forces it affine, then binds; a failed bind deletes the model.
QR_MainObject* PL3D_CreateInstance(QR_TemplateObject* aTemplate, const QC_Matrix44& aMatrix)
{
	if (!aTemplate)
		return nullptr;
	auto* model = new QR_MainObject();
	model->myMatrix = aMatrix;
	for (s32 r = 0; r < 3; ++r)
		model->myMatrix.m[r][3] = 0.0f;
	model->myMatrix.m[3][3] = 1.0f;
	model->myPrevMatrix = model->myMatrix;
	const bool boundFlag = model->SetTemplate(aTemplate);
	// Dropped only after the bind, since releasing first could free the template while it is still
	// needed.
	QR_TemplateObject::Release(aTemplate);
	if (!boundFlag)
	{
		delete model;
		return nullptr;
	}
	return model;
}
