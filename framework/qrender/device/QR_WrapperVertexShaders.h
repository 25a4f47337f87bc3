// The two wrapper vertex shaders that the device set-up makes: "DEPTH_SORT"
// (depth-sorted geometry drawn from system memory) and "CAMERA_FACING"
// (geometry turned to face the camera). Each wraps a counted reference to the
// registered "NORMAL_MESH" shader and forwards to it; selecting a variant
// makes the wrapper the current vertex shader. Each exists once or not at
// all: Create makes it when missing, Destroy deletes it (the Direct3D layer's
// destructor). Render thread.
//
// "DEPTH_SORT" draws the mesh's level of detail from its buffer group, or
// from the vertices it keeps in memory through the dynamic buffers.
// "CAMERA_FACING" turns the current object (QR_View::ourCurrentWorldView of
// the current view) to face the camera: the facing matrix at the object's
// place becomes the current world-view (and the wrapped generator's), then
// the wrapped shader sets its constants without an object and draws. A
// skinned mesh (the generator holds a bone palette) is drawn as its bones
// hold it. False without a current view or world-view.
#pragma once

#include "QC_Matrix44.h"
#include "QR_Render.h"

class QR_WrapperVShader : public QR_VertexShader
{
public:
	~QR_WrapperVShader() override;

	QR_VertexShaderEntry* GetCompiledShader(const QR_VertexShaderKey& aKey) override;
	void ReleaseCompiledShader(QR_VertexShaderEntry* anEntry) override;
	// Forwards, then records this wrapper as the current vertex shader.
	bool Activate(QR_VertexShaderEntry* anEntry) override;
	bool SetConstants(const QR_DrawObjectRecord* anObject) override;
	bool AddMesh(QR_Mesh* aMesh) override;
	void GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3]) override;

	QR_VertexShader* GetWrappedShader() const { return myWrappedShader; }

protected:
	QR_WrapperVShader(const char* aName, u32 aUserValue, QR_VertexShader* aWrappedShader);

	QR_VertexShader* myWrappedShader; // counted reference
};

class QR_DepthSortVShader : public QR_WrapperVShader
{
public:
	// Makes the shader when missing; false (logged) when no "NORMAL_MESH"
	// shader is registered to wrap.
	static bool Create();
	static void Destroy();
	// The one instance, or null.
	static QR_DepthSortVShader* Get() { return ourInstance; }

	~QR_DepthSortVShader() override;
	bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) override;

private:
	explicit QR_DepthSortVShader(QR_VertexShader* aWrappedShader);

	static QR_DepthSortVShader* ourInstance;
};

class QR_CameraFacingVShader : public QR_WrapperVShader
{
public:
	static bool Create();
	static void Destroy();
	static QR_CameraFacingVShader* Get() { return ourInstance; }

	~QR_CameraFacingVShader() override;
	bool DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom) override;

	// The facing transform: the rotation rows R0, R1, R2 of aWorldToCamera
	// turned by the camera heading a = atan2(forward x, forward z) into
	// R0 cos a - R2 sin a, R1, R0 sin a + R2 cos a; aPosition as the
	// translation.
	static void ComputeFacingMatrix(const QC_Matrix44& aWorldToCamera, const f32 aCameraForward[3],
		const f32 aPosition[3], QC_Matrix44& aMatrixOut);

private:
	explicit QR_CameraFacingVShader(QR_VertexShader* aWrappedShader);

	static QR_CameraFacingVShader* ourInstance;
};
