// The renderer maths that work on model templates: they sit with the models
// (the maths folder lies below meshes and templates) and belong to the one
// QR_MathUtil namespace of QR_MathUtil.h. Render thread, like the templates'
// meshes they change.
#pragma once

#include "QC_Vector3.h"

class QR_TemplateObject;

namespace QR_MathUtil
{
	// Moves the template by anOffset (world units): the positions of every
	// vertex of each of its meshes (a mesh shared by several bones once) and
	// the template's bounding centre. A skinned mesh (of a bone group, or
	// with blend indices), a mesh without positions and a mesh whose vertex
	// data cannot be had (QR_Mesh::GetVertexData) are left alone, each with
	// its error line. The device copies of the geometry are not rebuilt: the
	// caller moves a template before its meshes are drawn. Always true.
	bool OffsetMeshVerts(const QC_Vector3f& anOffset, QR_TemplateObject* aTemplate);
}
