// The wrapper vertex shaders "DEPTH_SORT" and "CAMERA_FACING".
#include "QR_WrapperVertexShaders.h"

#include "QC_Debug.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Mesh.h"
#include "QR_View.h"

#include <cmath>
#include <cstring>

namespace
{
	enum : u32
	{
		USER_VALUE_DEPTH_SORT = 1,
		USER_VALUE_CAMERA_FACING = 2,
	};

	const char* const ourWrappedName = "NORMAL_MESH";

	// The wrapped shader with a reference, or null (logged).
	QR_VertexShader* PrivGetWrappedShader(const char* aFunction)
	{
		// The lookup yields a counted reference, which passes through Create into the wrapper's
		// constructor and is given back in ~QR_WrapperVShader.
		QR_VertexShader* shader = QR_VertexShader::GetVertexShader(ourWrappedName);
		if (!shader)
			QC_Debug::InternalPosTracer(QC_Debug::KIND_LOG, __FILE__, aFunction, __LINE__)(
				"no %s vertex shader to wrap", ourWrappedName);
		return shader;
	}
}

QR_DepthSortVShader* QR_DepthSortVShader::ourInstance = nullptr;
QR_CameraFacingVShader* QR_CameraFacingVShader::ourInstance = nullptr;

QR_WrapperVShader::QR_WrapperVShader(const char* aName, u32 aUserValue, QR_VertexShader* aWrappedShader)
	: QR_VertexShader(aName, aUserValue), myWrappedShader(aWrappedShader)
{
}

QR_WrapperVShader::~QR_WrapperVShader()
{
	// Balances the reference taken in PrivGetWrappedShader. A wrapper built on a pointer without a
	// reference of its own would release one too many.
	myWrappedShader->Release();
}

QR_VertexShaderEntry* QR_WrapperVShader::GetCompiledShader(const QR_VertexShaderKey& aKey)
{
	// Entries come from the wrapped shader and none are kept here, so Activate and
	// ReleaseCompiledShader must hand them to that same shader.
	return myWrappedShader->GetCompiledShader(aKey);
}

void QR_WrapperVShader::ReleaseCompiledShader(QR_VertexShaderEntry* anEntry)
{
	myWrappedShader->ReleaseCompiledShader(anEntry);
}

bool QR_WrapperVShader::Activate(QR_VertexShaderEntry* anEntry)
{
	bool resultFlag = myWrappedShader->Activate(anEntry);
	// Runs after the forwarded call, so that the wrapper and not the wrapped shader is left as
	// current. It is recorded even when the forwarded call fails; the caller learns of the failure
	// from the result alone.
	SetCurrentShader(this);
	return resultFlag;
}

bool QR_WrapperVShader::SetConstants(const QR_DrawObjectRecord* anObject)
{
	return myWrappedShader->SetConstants(anObject);
}

bool QR_WrapperVShader::AddMesh(QR_Mesh* aMesh)
{
	return myWrappedShader->AddMesh(aMesh);
}

void QR_WrapperVShader::GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3])
{
	myWrappedShader->GetVertexPosition(aMesh, anIndex, aPositionOut);
}

QR_DepthSortVShader::QR_DepthSortVShader(QR_VertexShader* aWrappedShader)
	: QR_WrapperVShader("DEPTH_SORT", USER_VALUE_DEPTH_SORT, aWrappedShader)
{
}

QR_DepthSortVShader::~QR_DepthSortVShader()
{
	// Cleared here rather than in Destroy, so that deleting the instance through a base pointer
	// also lets the next Create make a new one.
	ourInstance = nullptr;
}

bool QR_DepthSortVShader::Create()
{
	// A repeated call keeps the existing instance and takes no second reference on the wrapped
	// shader.
	if (ourInstance)
		return true;
	QR_VertexShader* wrapped = PrivGetWrappedShader("QR_DepthSortVShader::Create");
	if (!wrapped)
		return false;
	ourInstance = new QR_DepthSortVShader(wrapped);
	return true;
}

void QR_DepthSortVShader::Destroy()
{
	delete ourInstance;
}

bool QR_DepthSortVShader::DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	QR_MeshDrawRange range;
	if (!renderer || !QR_Mesh::GetDrawRange(aMesh, aDistance, aRandom, range))
		return false;
	const QR_MeshBufferGroup* group = aMesh->myBufferGroup;
	// A mesh without a group, or whose group lacks either buffer, takes the system memory path
	// below.
	if (group && group->myVertexBuffer && group->myIndexBuffer)
	{
		QR_VertexBuffer* streams[1] = {group->myVertexBuffer};
		// The range counts from the mesh's own start, so the mesh's place in the group's buffers
		// is added: base vertex 100 and first vertex 20 give 120. The indices are offset in the
		// same way.
		renderer->DrawIndexedVertexBufferRange(streams, group->myIndexBuffer, s32(aMesh->myPrimitiveType),
			s32(aMesh->myBaseVertex + range.myFirstVertex), s32(range.myVertexCount),
			s32(aMesh->myFirstIndex + range.myFirstIndex), range.myPrimitiveCount);
		return true;
	}
	// From system memory through the dynamic buffers.
	return QR_D3DVS_NormalMesh::DrawFromDynamicBuffers(*renderer, aMesh, range);
}

QR_CameraFacingVShader::QR_CameraFacingVShader(QR_VertexShader* aWrappedShader)
	: QR_WrapperVShader("CAMERA_FACING", USER_VALUE_CAMERA_FACING, aWrappedShader)
{
}

QR_CameraFacingVShader::~QR_CameraFacingVShader()
{
	ourInstance = nullptr;
}

bool QR_CameraFacingVShader::Create()
{
	if (ourInstance)
		return true;
	QR_VertexShader* wrapped = PrivGetWrappedShader("QR_CameraFacingVShader::Create");
	if (!wrapped)
		return false;
	ourInstance = new QR_CameraFacingVShader(wrapped);
	return true;
}

void QR_CameraFacingVShader::Destroy()
{
	delete ourInstance;
}

bool QR_CameraFacingVShader::DrawMesh(QR_Mesh* aMesh, f32 aDistance, u32 aRandom)
{
	const QR_View* view = QR_View::ourCurrentView;
	if (!view || !QR_View::ourCurrentWorldView)
		return false;
	// The shader registered under the wrapped name may be of another type. The cast then gives
	// null, the bone test is passed over and only the current world-view is replaced.
	auto* generated = dynamic_cast<QR_D3DVS_NormalMesh*>(myWrappedShader);
	// A skinned mesh's palette places its bones in the world (its world-view
	// is the view's): it is drawn as its bones hold it.
	if (!generated || !generated->myConstantInputs.myBones)
	{
		// The object's world matrix: its world-view times the camera's world
		// matrix, the view matrix's inverse.
		const QR_Camera& camera = view->myCamera;
		QC_Matrix44 objectToWorld;
		QC_Matrix44::Multiply(objectToWorld, *QR_View::ourCurrentWorldView, camera.myWorldMatrix);
		static QC_Matrix44 ourFacing;
		// Static because ourCurrentWorldView and myObjectToEye still point at it after the return.
		// Each unskinned draw overwrites it.
		static QC_Matrix44 ourFacingWorldView;
		// Only row 3, the position, is taken from the object, so its own rotation and scale do not
		// reach the draw.
		ComputeFacingMatrix(view->myViewMatrix, camera.myWorldMatrix.m[2], objectToWorld.m[3], ourFacing);
		QC_Matrix44::Multiply(ourFacingWorldView, ourFacing, view->myViewMatrix);
		QR_View::ourCurrentWorldView = &ourFacingWorldView;
		if (generated)
			generated->myConstantInputs.myObjectToEye = &ourFacingWorldView.m[0][0];
	}
	// Has to follow the change of matrices, or the constants would be set from the object's old
	// world-view.
	if (!myWrappedShader->SetConstants(nullptr))
		return false;
	return myWrappedShader->DrawMesh(aMesh, aDistance, aRandom);
}

void QR_CameraFacingVShader::ComputeFacingMatrix(const QC_Matrix44& aWorldToCamera, const f32 aCameraForward[3],
	const f32 aPosition[3], QC_Matrix44& aMatrixOut)
{
	// The forward vector's y is not read, so only its horizontal direction counts. Forward (0, 0,
	// 1) gives heading 0 and leaves the three rows as they are; forward (1, 0, 0) gives a quarter
	// turn, where row 0 becomes -R2 and row 2 becomes R0.
	const f32 heading = std::atan2(aCameraForward[0], aCameraForward[2]);
	const f32 c = std::cos(heading);
	const f32 s = std::sin(heading);
	// The loop writes columns 0 to 2 only; the last column (0, 0, 0, 1) comes from here.
	aMatrixOut.SetIdentity();
	for (s32 column = 0; column < 3; ++column)
	{
		const f32 r0 = aWorldToCamera.m[0][column];
		const f32 r2 = aWorldToCamera.m[2][column];
		aMatrixOut.m[0][column] = r0 * c - r2 * s;
		aMatrixOut.m[1][column] = aWorldToCamera.m[1][column];
		aMatrixOut.m[2][column] = r0 * s + r2 * c;
		aMatrixOut.m[3][column] = aPosition[column];
	}
}
