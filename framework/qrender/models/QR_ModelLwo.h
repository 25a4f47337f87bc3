// Writing model geometry as LightWave objects (LWO2): every drawable,
// unskinned bone mesh of an instance as one layer each with a plain white
// surface (the map export), or one mesh as a single layer with texture
// coordinates and an image-mapped surface. Only a mesh's finest level of
// detail is written. Render thread (it reads the instances' bone matrices).
#pragma once

#include "QC_Types.h"

class QC_Matrix44;
class QR_MainObject;
class QR_Mesh;

// Writes the instance's unskinned bone meshes placed by their bone matrix x
// aMatrix. Skinned bones are left out, one message each. No file is made
// when nothing is written. False only when the file cannot be opened.
[[nodiscard]] bool QR_SaveAsLwo(const QR_MainObject& anObject, const QC_Matrix44& aMatrix, const char* aFileName,
	s32* aLayerCountOut);
// Writes one mesh with its texture coordinates (bytes 12 to 19 of each
// vertex) and a surface mapping the image file. False when the file cannot
// be opened.
[[nodiscard]] bool QR_SaveTexturedMeshAsLwo(QR_Mesh* aMesh, const QC_Matrix44& aMatrix, const char* aFileName,
	const char* anImageFileName);
