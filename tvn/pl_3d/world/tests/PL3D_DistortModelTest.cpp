// A model whose mesh uses the "DISTORT" vertex shader, drawn the way the
// scene pass draws models (queued in the view, the view's pass drawn): its
// mesh goes on the distortion list with its offsets and nothing of it is
// drawn.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_Distort_VShader.h"

#include "QR_MainObject.h"
#include "QR_ModelItemDrawer.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(PL3D_WorldRepsTest, ADistortModelIsQueuedForTheDistortionPassAndNotDrawn)
{
	auto* distort = new PL3D_Distort_VShader();
	PL3D_DistortionList::Clear();
	QR_MainObject* model = QR_MainObject::Create("models/crate.qrb", QR_LOADFLAG_ALL);
	ASSERT_NE(model, nullptr) << myLog.Joined();
	model->myMatrix.m[3][2] = 20.0f;
	model->myNoDistanceCull = true;
	model->Update(model->myMatrix, true);
	// The mesh as a model file naming "DISTORT" for it loads.
	QR_Mesh* mesh = model->myTemplate->myBones[0].myMesh;
	ASSERT_NE(mesh, nullptr);
	QR_VertexShader* normal = mesh->myVertexShader;
	mesh->myVertexShader = QR_VertexShader::Find("DISTORT");
	ASSERT_EQ(mesh->myVertexShader, distort);
	PL3D_DistortSegment segment;
	segment.myOffsets[0] = 0.5f;
	segment.myOffsets[3] = 2.0f;
	distort->SetMeshSegments(mesh, {segment});

	QR_ModelItemDrawer drawer;
	QR_ViewItemDrawer* savedDrawer = QR_View::ourItemDrawer;
	QR_View::ourItemDrawer = &drawer;
	myRender.myLog.myLines.clear();
	model->Render(0x9); // opaque meshes, lit and unlit
	EXPECT_FALSE(myView.myObjectQueue.empty()) << "the model is queued in the scene";
	myView.RenderPass(-1, true);
	QR_View::ourItemDrawer = savedDrawer;
	for (const std::string& line : myRender.myLog.myLines)
		EXPECT_EQ(line.find("DrawIndexed"), std::string::npos) << line;
	for (const std::string& line : myShaderLog.myLines)
		EXPECT_EQ(line.find("DrawMesh"), std::string::npos) << line;
	const QC_GrowingArray<PL3D_DistortItem>& items = PL3D_DistortionList::Items();
	ASSERT_EQ(items.Count(), 1);
	EXPECT_EQ(items[0].myMesh, mesh);
	EXPECT_EQ(items[0].myOffsets[0], 0.5f);
	EXPECT_EQ(items[0].myOffsets[3], 2.0f);

	mesh->myVertexShader = normal;
	delete model;
	distort->Release();
	PL3D_DistortionList::Clear();
}
