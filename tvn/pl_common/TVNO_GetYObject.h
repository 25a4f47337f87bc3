// A placed ground-height object: the walkable surface of a bridge, a building
// top, a wreck or another prop, as a triangle mesh loaded from a ground model
// file (shared between placements, see TVNO_GetYObjectShared.h) and put at a
// position and rotation in the world. The map lists placed objects in its
// object grid (TVNO_ObjectGrid) and asks them for the ground height and
// normal under a point and for the first triangle a segment meets.
//
// Frames: the rotation is row-major and points are row vectors, so a model
// point p lies in the world at position + p.x row0 + p.y row1 + p.z row2, and
// a world point w lies in the model frame at (row0, row1, row2) . (w -
// position). Heights are the model's y plus the position's y: a placement
// is expected to turn about the vertical axis only.
//
// Bounds: the world bounds hold the mesh both unrotated and rotated about
// the position; the radius is half their diagonal, measured from their
// centre (which is the position itself for a model centred on its origin).
//
// Ownership: CreateInstance and CreateInstanceFromAngles return an object
// the caller owns and frees with DeleteInstance; it holds one reference to
// its shared mesh. Null means the model gave no mesh ("Failed to load
// object: %s" logged). Queries do not allocate. Not synchronised: one thread
// at a time.
#pragma once

#include "QC_Matrix33.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_GridFrame.h"

class QC_Matrix44;
class TVNO_GetYObjectShared;
struct TVNO_GetYObjectCell;

class TVNO_GetYObject
{
public:
	// aTransform: the upper-left 3 x 3 is the rotation, row 3 the position.
	[[nodiscard]] static TVNO_GetYObject* CreateInstance(const QC_Matrix44& aTransform, const char* aModelFile);
	// Angles in radians; with ca = cos a, sa = sin a (likewise b, c):
	//   row0 = (sb sc sa + cc ca, cb sc, sb sc ca - cc sa)
	//   row1 = (sb cc sa - sc ca, cb cc, sb cc ca + sc sa)
	//   row2 = (cb sa, -sb, cb ca)
	[[nodiscard]] static TVNO_GetYObject* CreateInstanceFromAngles(float anAngleA, float anAngleB, float anAngleC, const char* aModelFile, const QC_Vector3f& aPosition);
	// Releases the mesh reference and frees the object. Null is ignored.
	static void DeleteInstance(TVNO_GetYObject* anInstance);

	// Places the object and takes its mesh (a reference held before is given
	// back first). False, logged, when the model gives no mesh.
	[[nodiscard]] bool Init(const QC_Matrix33& aRotation, const QC_Vector3f& aPosition, const char* aModelFile);
	// Identity rotation, empty cell range, no mesh (a held reference is given
	// back first).
	void ResetInstance();
	// Gives back the mesh reference, if any; the object then has no triangles.
	void ReleaseShared();

	// The surface height under aPoint (its x and z), from the first triangle
	// in index order whose x-z footprint holds the point. False when none
	// does.
	[[nodiscard]] bool GetY(const QC_Vector3f& aPoint, float& aHeight) const;
	// As GetY, with the triangle's unit normal (e1 x e2 in the world, so its
	// direction follows the triangle's winding).
	[[nodiscard]] bool GetYAndNormal(const QC_Vector3f& aPoint, float& aHeight, QC_Vector3f& aNormal) const;
	// The point where the segment meets the first triangle in index order
	// that it crosses (not necessarily the nearest). False when none.
	[[nodiscard]] bool IntersectSegment(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, QC_Vector3f& aHit) const;

	// The object grid's record of the cells listing this object; (0, 0, -1,
	// -1) while it is listed nowhere.
	void SetCellRange(const QM_GridCellRange& aRange) { myCellRange = aRange; }
	const QM_GridCellRange& GetCellRange() const { return myCellRange; }

	TVNO_GetYObjectShared* GetShared() const { return myShared; }
	// Three vertex indices per triangle; null without a mesh.
	const u16* GetSharedIndices() const { return myIndices; }

	const QC_Vector3f& GetWorldMin() const { return myWorldMin; }
	const QC_Vector3f& GetWorldMax() const { return myWorldMax; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	float GetRadius() const { return myRadius; }
	float GetRadius2() const { return myRadius2; }
	const QC_Vector3f& GetLocalMin() const { return myLocalMin; }
	const QC_Vector3f& GetLocalMax() const { return myLocalMax; }
	const QC_Matrix33& GetRotation() const { return myRotation; }
	s32 GetVertexCount() const { return myVertexCount; }
	s32 GetTriangleCount() const { return myTriangleCount; }

private:
	TVNO_GetYObject();
	~TVNO_GetYObject();
	TVNO_GetYObject(const TVNO_GetYObject&) = delete;
	TVNO_GetYObject& operator=(const TVNO_GetYObject&) = delete;

	[[nodiscard]] static TVNO_GetYObject* PrivCreate(const QC_Matrix33& aRotation, const QC_Vector3f& aPosition, const char* aModelFile);
	void PrivComputeBounds();
	// The first triangle holding aPoint, with its weights along e1 and e2.
	[[nodiscard]] bool PrivFindTriangle(const QC_Vector3f& aPoint, s32& aTriangle, float& aWeight1, float& aWeight2) const;

	QC_Vector3f myWorldMin;
	QC_Vector3f myWorldMax;
	QC_Vector3f myPosition;
	float myRadius;
	float myRadius2;
	QC_Vector3f myLocalMin;
	QC_Vector3f myLocalMax;
	QC_Matrix33 myRotation;
	s32 myVertexCount;
	s32 myTriangleCount;
	const QC_Vector3f* myVertices;
	const TVNO_GetYObjectCell* myCells;
	const u16* myIndices;
	QM_GridCellRange myCellRange;
	TVNO_GetYObjectShared* myShared;
	// The centre of the bounds as an offset from the position; the radius is
	// measured from here, in the world and in the model frame alike.
	QC_Vector3f myBoundsCentre;
};
