// The model widget and the GUI's model registry with the demo figure: one
// instance per file (names compared ignoring case, drawer indices by exact
// name), angles read in degrees, a disabled widget's model half
// transparent, a model that cannot be loaded failing the widget, and the
// registry emptied with the drawer.
#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QG_GuiModel.h"
#include "QG_Model.h"
#include "QG_TestSupport.h"
#include "QG_WidgetDefinition.h"
#include "QR_FontTestRender.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"
#include "QR_TemplateObject.h"

namespace
{
	// A skin with one prefab and no fonts: the drawer of the model tests.
	const char* const MODEL_TEST_SKIN = QG_TEST_SKIN("Models", QG_TEST_PREFAB("Frame", 0, 0, 16, 16), "");

	// A recording vertex shader by name, for the figure's meshes.
	class QG_ModelTestShader : public QR_MeshTestShader
	{
	public:
		QG_ModelTestShader(QR_RecordingLog* aLog, const char* aName, s32 aMaxBones)
			: QR_MeshTestShader(aLog, aName), myMaxBones(aMaxBones) {}
		s32 GetMaxBones(const QR_Mesh*) override { return myMaxBones; }
		s32 myMaxBones;
	};

	const char* const MODEL_TEST_FIGURE = TVN_SOURCE_DIR "/data/models/infantry.qrb";
	const char* const MODEL_TEST_FIGURE_UPPER = TVN_SOURCE_DIR "/data/models/INFANTRY.QRB";

	class QG_ModelTest : public testing::Test
	{
	protected:
		QG_ModelTest()
		{
			myRender.mySettings.myWidth = 256;
			myRender.mySettings.myHeight = 192;
			// Skinned meshes need vertex shaders.
			myRender.myVertexShaderVersion = 0x200;
			EXPECT_TRUE(myFolder.CompileSource("modelskin", MODEL_TEST_SKIN));
			QG_GuiDrawer::SetInstance(nullptr);
			EXPECT_TRUE(QC_ImageFactory::Create());
			myDrawer = QG_GuiDrawer::Create("modelskin.ice");
			QG_GuiModel::Install();
		}
		~QG_ModelTest() override
		{
			QG_GuiDrawer::Destroy();
			QR_MeshBufferGroup::Layout(&myShader.myGroup);
			QR_MeshBufferGroup::Layout(&mySkinShader.myGroup);
			QG_DrawerModel::ourGetModel = nullptr;
			QC_ImageFactory::Destroy();
		}

		static QG_WidgetDefinition Definition(const char* aModel, f32 aFieldOfView)
		{
			QG_WidgetDefinition definition;
			definition.myUpPrefab = "Frame";
			definition.myXPos = 256;
			definition.myYPos = 192;
			definition.myWidth = 512;
			definition.myHeight = 384;
			definition.myModel = aModel;
			definition.myModelZ = 4.0f;
			definition.myModelHeading = 90.0f;
			definition.myCameraFOV = aFieldOfView;
			return definition;
		}

		QR_FontTestRender myRender;
		// The figure's two vertex shaders, by name.
		QR_RecordingLog myShaderLog;
		QG_ModelTestShader myShader{&myShaderLog, "NORMAL_MESH", 1000};
		QG_ModelTestShader mySkinShader{&myShaderLog, "SKIN24", 24};
		QG_FixtureFolder myFolder;
		QG_GuiDrawer* myDrawer = nullptr;
	};
}

TEST_F(QG_ModelTest, WidgetsShareTheFigureAndDrawItInTheirState)
{
	ASSERT_NE(myDrawer, nullptr);
	QG_Model first(1, nullptr), second(2, nullptr), upper(3, nullptr);
	LogCapture log;
	ASSERT_TRUE(first.Init(Definition(MODEL_TEST_FIGURE, 45.0f))) << testing::PrintToString(log.Lines());
	ASSERT_TRUE(second.Init(Definition(MODEL_TEST_FIGURE, 90.0f)));
	ASSERT_TRUE(upper.Init(Definition(MODEL_TEST_FIGURE_UPPER, 90.0f)));
	EXPECT_EQ(first.myModelIndex, 0);
	EXPECT_EQ(second.myModelIndex, 0);
	EXPECT_EQ(upper.myModelIndex, 1) << "the drawer compares exact names";
	EXPECT_EQ(QG_GuiModel::GetCount(), 1) << "the registry ignores case";
	ASSERT_NE(myDrawer->GetModelObject(0), nullptr);
	EXPECT_EQ(myDrawer->GetModelObject(0), myDrawer->GetModelObject(1));
	EXPECT_NEAR(first.myCameraFov, 0.7853982f, 1e-6f);
	EXPECT_NEAR(first.myHeading, 1.5707963f, 1e-6f);
	EXPECT_EQ(first.myHAlign, 2);
	EXPECT_EQ(first.myVAlign, 1);

	QR_MainObject* figure = myDrawer->GetModelObject(0);
	struct Case
	{
		const char* myTitle;
		s32 myState;
		u32 myColor;
	};
	const Case cases[] = {
		{"enabled", QG_Widget::STATE_NORMAL, 0xFFFFFFFFu},
		{"disabled: half transparent", QG_Widget::STATE_DISABLED, 0x80FFFFFFu},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myTitle);
		first.SetState(test.myState);
		figure->myColor = 0;
		first.Draw();
		myDrawer->Flush();
		EXPECT_EQ(figure->myColor, test.myColor);
		EXPECT_EQ(figure->myMatrix.m[3][2], 4.0f);
	}
	first.SetState(QG_Widget::STATE_HIDDEN);
	figure->myColor = 0;
	first.Draw();
	myDrawer->Flush();
	EXPECT_EQ(figure->myColor, 0u) << "a hidden widget draws nothing";

	// The drawer's references go with it, and the registry's last entry with them.
	QG_GuiDrawer::Destroy();
	myDrawer = nullptr;
	EXPECT_EQ(QG_GuiModel::GetCount(), 0);
	EXPECT_EQ(QR_TemplateObject::GetTemplateCount(), 0);
}

TEST_F(QG_ModelTest, AModelThatCannotBeLoadedFailsTheWidget)
{
	ASSERT_NE(myDrawer, nullptr);
	LogCapture log;
	QG_Model model(1, nullptr);
	EXPECT_FALSE(model.Init(Definition("models/none.qrb", 90.0f)));
	EXPECT_TRUE(log.Contains("QG_GuiModel::GetModel failed to Get models/none.qrb")) << testing::PrintToString(log.Lines());
	EXPECT_TRUE(log.Contains("QG_Model::Init(): failed to set model 'models/none.qrb'"));
	EXPECT_EQ(QG_GuiModel::GetCount(), 0);
	// A widget without a model is a plain button.
	QG_Model plain(2, nullptr);
	EXPECT_TRUE(plain.Init(Definition("", 90.0f)));
	EXPECT_EQ(plain.myModelIndex, -1);
}
