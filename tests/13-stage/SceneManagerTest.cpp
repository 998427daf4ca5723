// The scene manager's stack, its deferred deletions, the share-variable save of every change, and the shared decor
// that travels with a stage's scene changes.
#include "13-stage/ShareVariables.h"
#include "StageTestSupport.h"

namespace {

using stagetest::StageTest;

// A stage without script that counts what the manager calls and says when it is deleted.
class CountingStage final : public CStage {
 public:
  // A non-null deleted must outlive the stage, since the destructor writes true through it; null
  // means the test does not watch the deletion.
  explicit CountingStage(bool* deleted = nullptr, bool returnable = true)
      : CStage(CPath(), CScriptCommand()), deleted_(deleted), returnable_(returnable) {}
  ~CountingStage() override {
    if (deleted_ != nullptr) {
      *deleted_ = true;
    }
  }
  // Counts the call and still runs the base, so the stage really leaves the manager's listeners as
  // a plain CStage would.
  void Suspend() override {
    ++suspends;
    CStage::Suspend();
  }
  void Resume() override {
    ++resumes;
    CStage::Resume();
  }
  // Keeps the argument given to PopScene, which shows which scene the pop came back to.
  void AfterReturn(CScene&, const std::string& argument) override { returnedWith = argument; }
  // Asked of the suspended scene a pop would uncover, not of the one on top; false makes the pop
  // end as kPopRefused.
  bool CanReturnTo(CScene&, const std::string&) override { return returnable_; }

  int suspends = 0;
  int resumes = 0;
  std::string returnedWith;

 private:
  bool* deleted_;
  bool returnable_;
};

// Share variables whose save the test answers.
class TestShareVariables final : public IShareVariables {
 public:
  // Installs itself for its own lifetime and keeps what was installed before, which the destructor
  // puts back. Scene changes made before it is constructed are therefore not counted.
  TestShareVariables() : previous_(SetShareVariables(this)) {}
  ~TestShareVariables() { SetShareVariables(previous_); }
  CScriptTypedValue* Find(const CQualifiedName&) override { return nullptr; }
  // Counts calls, not real changes: nothing is compared or written, and the answer is whatever
  // result holds.
  int SaveIfChanged(CPath& path) override {
    ++saves;
    path = CPath("Z:\\UserData\\Share.dat");
    return result;
  }

  int saves = 0;
  // Zero stands for a good save; a test sets another value to make the save fail.
  int result = 0;

 private:
  IShareVariables* previous_;
};

TEST_F(StageTest, PushPushPopPopReturnsWithOneResumeEach) {
  auto* first = &Start(std::make_unique<CountingStage>());
  auto second = std::make_unique<CountingStage>();
  CountingStage* middle = second.get();
  // Installed after Start, so the count covers just the two pushes and the two successful pops: 2
  // + 2 = 4.
  TestShareVariables share;
  EXPECT_EQ(manager_->PushScene(std::move(second)), 0);
  EXPECT_EQ(manager_->PushScene(std::make_unique<CountingStage>()), 0);
  EXPECT_EQ(manager_->GetSuspendedCount(), 2u);
  EXPECT_FALSE(first->IsRegistered());
  EXPECT_EQ(manager_->PopScene("a"), CSceneManager::kPopDone);
  EXPECT_EQ(manager_->GetCurrent(), middle);
  EXPECT_EQ(middle->returnedWith, "a");
  EXPECT_EQ(manager_->PopScene("b"), CSceneManager::kPopDone);
  EXPECT_EQ(manager_->GetCurrent(), first);
  // Two pushes suspend the first stage once, because the second push finds middle on top and
  // suspends that one instead.
  EXPECT_EQ(first->suspends, 1);
  EXPECT_EQ(first->resumes, 1);
  EXPECT_EQ(middle->resumes, 1);
  EXPECT_TRUE(first->IsRegistered());
  EXPECT_EQ(manager_->CountListeners(), 3);
  EXPECT_EQ(manager_->PopScene("c"), CSceneManager::kPopEmpty);
  // The empty pop saves nothing.
  EXPECT_EQ(share.saves, 4);
}

TEST_F(StageTest, AChangedSceneIsDeletedOnlyAtTheNextDeletionPass) {
  bool deleted = false;
  Start(std::make_unique<CountingStage>(&deleted));
  manager_->ChangeScene(std::make_unique<CountingStage>());
  EXPECT_FALSE(deleted);
  // The replaced stage waits in the manager's ended list, still alive, until DeleteEndedScenes
  // runs.
  EXPECT_EQ(manager_->GetEndedCount(), 1u);
  manager_->DeleteEndedScenes();
  EXPECT_TRUE(deleted);
}

TEST_F(StageTest, ARefusedReturnKeepsTheCurrentScene) {
  // The refusing stage is the lower one, as the scene returned to decides; the stage pushed above
  // it keeps the default and would allow a return.
  Start(std::make_unique<CountingStage>(nullptr, false));
  manager_->PushScene(std::make_unique<CountingStage>());
  CScene* top = manager_->GetCurrent();
  TestShareVariables share;
  EXPECT_EQ(manager_->PopScene(""), CSceneManager::kPopRefused);
  EXPECT_EQ(manager_->GetCurrent(), top);
  // The save comes before the refusal, so a refused pop still counts one, unlike a pop with
  // nothing suspended.
  EXPECT_EQ(share.saves, 1);
}

TEST_F(StageTest, AFailedShareSaveIsReportedAndTheChangeGoesOn) {
  Start(std::make_unique<CountingStage>());
  TestShareVariables share;
  share.result = 5;
  manager_->ChangeScene(std::make_unique<CountingStage>());
  EXPECT_EQ(BoxTitles(), (std::vector<std::string>{"Save Error 20662-164"}));
  // The old stage in the ended list proves that the change went through despite the box.
  EXPECT_EQ(manager_->GetEndedCount(), 1u);
}

TEST_F(StageTest, SharedDecorTravelsAndComesBack) {
  CStage& first = Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  first.InsertNode("window", std::make_unique<scenetest::Box>(12, 34));
  first.InsertNode("badge", std::make_unique<scenetest::Box>(5, 6));
  // The arguments are the node's path in this stage, its name in the next one, and whether it is
  // handed back on return.
  first.AddSharedDecor("window", "message", true);
  first.AddSharedDecor("badge", "badge", false);
  // A record whose node does not exist must not stop the push, which still returns 0 below.
  first.AddSharedDecor("missing", "nowhere", true);
  first.AddSharedDecor("", "root", true);
  auto next = std::make_unique<CStage>(CPath(), CScriptCommand());
  // Taken before the move, because next is empty once the manager owns the stage.
  CStage& second = *next;
  EXPECT_EQ(first.PushScene(std::move(next)), 0);
  CNodeBase* window = second.GetRoot().FindByPath("message");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetPosX(), 12.0);
  EXPECT_NE(second.GetRoot().FindByPath("badge"), nullptr);
  EXPECT_EQ(first.GetRoot().FindByPath("window"), nullptr);
  // Moved while the second stage holds it, so that x = 50 after the pop shows the node kept its
  // state.
  window->SetPosition(50, 60);

  EXPECT_EQ(second.PopScene(""), CSceneManager::kPopDone);
  CNodeBase* back = first.GetRoot().FindByPath("window");
  // The same pointer means the node itself travelled both ways, not a copy of it.
  ASSERT_EQ(back, window);
  EXPECT_EQ(back->GetPosX(), 50.0);
  EXPECT_EQ(first.GetRoot().FindByPath("badge"), nullptr);
  // Reading second after its pop relies on the deferred deletion: the popped stage lives until the
  // next deletion pass.
  EXPECT_EQ(second.GetRoot().FindByPath("message"), nullptr);
}

// A menu's items and frame leave together, items first, and come back: each draws where it did before, the frame
// below the items and both below what stayed above them.
TEST_F(StageTest, SharedDecorComesBackToItsPlaceInTheDrawOrder) {
  CStage& first = Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  for (const char* name : {"back", "frame", "items", "label"}) {
    first.InsertNode(name, std::make_unique<scenetest::Box>(0, 0));
  }
  first.AddSharedDecor("items", "menu", true);
  first.AddSharedDecor("frame", "frame", true);
  // Lists the children's names in draw order, from the bottom up.
  auto drawOrder = [](CNodeBase& parent) {
    std::vector<std::string> names;
    for (const CNodeBase* child : parent.GetDrawOrder()) {
      names.push_back(child->GetName());
    }
    return names;
  };
  auto next = std::make_unique<CStage>(CPath(), CScriptCommand());
  CStage& second = *next;
  ASSERT_EQ(first.PushScene(std::move(next)), 0);
  EXPECT_EQ(drawOrder(first.GetRoot()), (std::vector<std::string>{"back", "label"}));

  ASSERT_EQ(second.PopScene(""), CSceneManager::kPopDone);
  // Adding the nodes at the end in record order would give back, label, items, frame; the expected
  // order needs their old places restored.
  EXPECT_EQ(drawOrder(first.GetRoot()), (std::vector<std::string>{"back", "frame", "items", "label"}));
}

// Two records for one place: the second hand-back replaces the first's node, which must not be touched after.
TEST_F(StageTest, SharedDecorReplacedByALaterRecordIsLeftAlone) {
  CStage& first = Start(std::make_unique<CStage>(CPath(), CScriptCommand()));
  first.InsertNode("window", std::make_unique<scenetest::Box>(1, 2));
  first.InsertNode("label", std::make_unique<scenetest::Box>(0, 0));
  first.AddSharedDecor("window", "message", true);
  // The first record has already taken window away when this one is reached, so the push brings no
  // node named other.
  first.AddSharedDecor("window", "other", true);
  auto next = std::make_unique<CStage>(CPath(), CScriptCommand());
  CStage& second = *next;
  ASSERT_EQ(first.PushScene(std::move(next)), 0);
  // Supplies the node the second record hands back. On the pop, message returns to window first,
  // then this box takes its place, so x ends as 7 and not 1.
  second.InsertNode("other", std::make_unique<scenetest::Box>(7, 8));

  ASSERT_EQ(second.PopScene(""), CSceneManager::kPopDone);
  CNodeBase* back = first.GetRoot().FindByPath("window");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetPosX(), 7.0);
}

TEST_F(StageTest, APopWithoutManagerChangesNothing) {
  // Built directly and never given to the manager, so the stage has none to ask and its pop
  // answers -1.
  CStage stage{CPath(), CScriptCommand()};
  EXPECT_EQ(stage.PopScene(""), -1);
}

}  // namespace
