// A model instance bound to a template the caller holds a reference to: the
// one step every model the world makes goes through.
#pragma once

class QC_Matrix44;
class QR_MainObject;
class QR_TemplateObject;

// A new instance placed by aMatrix (row vectors; its last column is made
// 0, 0, 0, 1) and bound to aTemplate. The caller's reference on aTemplate is
// dropped in every case (the instance holds its own). Null, nothing left
// behind, when aTemplate is null or cannot be bound.
QR_MainObject* PL3D_CreateInstance(QR_TemplateObject* aTemplate, const QC_Matrix44& aMatrix);
