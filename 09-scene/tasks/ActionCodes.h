#pragma once

// The numbers that route actions: the category of an action decides who runs it, the channel names the node slot a
// timed action occupies (and the kind of the node's acting queries), and the type code names the action class.

// Categories (CAction::GetCategory).
inline constexpr int kActionCategoryLoopJump = 1;    // break/continue placeholders, never run
inline constexpr int kActionCategoryInstant = 2;     // CExecAction: run on the node at once
inline constexpr int kActionCategoryDrawEffect = 3;  // image nodes: draw-effect slot
inline constexpr int kActionCategoryOpacity = 4;     // node slots from here to kActionCategoryTempo
inline constexpr int kActionCategoryZoom = 5;
inline constexpr int kActionCategoryMotion = 6;
inline constexpr int kActionCategoryRotate = 7;
inline constexpr int kActionCategoryAppearance = 8;  // Enter and Exit
inline constexpr int kActionCategoryColor = 9;       // drawable nodes: colour slot
inline constexpr int kActionCategoryTempo = 10;
inline constexpr int kActionCategoryImageSource = 11;  // image nodes, by type code
inline constexpr int kActionCategoryMotion3D = 12;
inline constexpr int kActionCategoryRotate3D = 13;
inline constexpr int kActionCategoryZoom3D = 14;
inline constexpr int kActionCategoryScreenLayer = 15;   // script-object nodes and sub-stages
inline constexpr int kActionCategoryTextAddition = 16;  // text nodes
inline constexpr int kActionCategorySoundFirst = 17;    // 17 to 21: sound channels
inline constexpr int kActionCategorySoundLast = 21;
inline constexpr int kActionCategoryRootContextFirst = 22;  // 22 and 23: run by the context the host names
inline constexpr int kActionCategoryRootContextLast = 23;
inline constexpr int kActionCategoryWait = 24;    // becomes the context's waiter
inline constexpr int kActionCategoryScript = 25;  // runs with the context
inline constexpr int kActionCategoryFlow = 26;    // runs on the context's program counter

// Channels (CTimedAction::GetChannel) and the kinds of the node queries IsActing, TestActionFlag and
// GetRestActionTime, with the words that WaitDecor's "action" argument accepts.
inline constexpr int kChannelAll = 1;      // "All": every slot
inline constexpr int kChannelMove = 2;     // "Move"
inline constexpr int kChannelZoom = 3;     // "Zoom"
inline constexpr int kChannelRotate = 4;   // "Rotate"
inline constexpr int kChannelOpacity = 5;  // "Opaque"
inline constexpr int kChannelEffect = 6;   // "Effect" (also the colour and draw-effect slots)
inline constexpr int kChannelTempo = 7;    // "Tempo"

// The rest time of an action without end; it outranks every finite rest time.
inline constexpr unsigned kEndlessRestTime = 0xFFFFFFFFu;

// Type codes (CAction::GetTypeCode); the family is the code divided by 10000. Codes that callers route by.
enum ActionTypeCode : int {
  kActionLoopJump = 1,
  // Flow.
  kActionWaitTime = 10000,
  kActionGoto = 10004,
  kActionFunctionReturn = 10005,
  // Sound.
  kActionSoundPlay = 20000,
  kActionSoundStop = 20001,
  kActionSoundPause = 20002,
  kActionSoundResume = 20003,
  kActionSoundVolume = 20004,
  kActionSoundPan = 20005,
  kActionSoundFrequency = 20006,
  kActionSoundSeekOrRepeat = 20007,
  kActionSoundFile = 20008,
  kActionSoundClear = 20009,
  kActionSoundHandler = 20010,
  kActionSoundSwap = 20011,
  kActionSoundCreateGroup = 20012,
  kActionSoundLoad = 20013,
  // Script statements and waits.
  kActionDeferredCommand = 30000,
  kActionWaitExpr = 30001,
  kActionDraw = 30002,
  kActionWaitDecor = 30003,
  kActionWaitSound = 30004,
  kActionWaitKey = 30005,
  kActionWait = 30006,
  kActionBranch = 30007,
  kActionSwitch = 30008,
  kActionCall = 30009,
  kActionGlobalCall = 30010,
  kActionFarCall = 30011,
  kActionReturn = 30012,
  kActionFinish = 30013,
  kActionAdventureJump = 30014,
  kActionAdventureCondition = 30016,
  kActionSelect = 30017,
  kActionQuit = 30019,
  kActionRequest = 30020,
  kActionSystem = 30021,
  kActionSoundCommand = 30022,
  kActionOperate = 30023,
  kActionSoundUnsync = 30025,
  kActionScope = 30026,
  kActionLocalVariable = 30027,
  kActionPassBegin = 30028,
  kActionPassEnd = 30029,
  kActionReady = 30030,
  kActionReadyEnd = 30031,
  kActionSetControlGroup = 30032,
  kActionPushControlGroup = 30033,
  kActionPopControlGroup = 30034,
  kActionFocus = 30035,
  kActionPassMark = 30039,
  kActionWaitThread = 30041,
  kActionThreadCreate = 30042,
  kActionThreadDelete = 30043,
  kActionReturnValue = 30044,
  // Decor.
  kActionCreate = 40000,
  kActionDelete = 40001,
  kActionRename = 40002,
  kActionRejoin = 40003,
  kActionMove = 40004,
  kActionMoveShake = 40005,
  kActionMoveBezier = 40006,
  kActionMoveHermite = 40007,
  kActionMoveBSpline = 40008,
  kActionMoveHoming = 40009,
  kActionMoveBezierUniform = 40010,
  kActionMoveHermiteUniform = 40011,
  kActionMoveBSplineUniform = 40012,
  kActionZoom = 40013,
  kActionRotate = 40014,
  kActionRotateDirective = 40016,
  kActionOpaque = 40017,
  kActionSetHitMode = 40018,
  kActionEnter = 40019,
  kActionExit = 40020,
  kActionCrossFadeToSibling = 40021,
  kActionDropAppearance = 40022,
  kActionLock = 40023,
  kActionUnlock = 40024,
  kActionTempo = 40025,
  kActionColor = 40026,
  kActionInsertPrepared = 40027,
  kActionSetOrigin = 40028,
  kActionSetDepth = 40029,
  kActionPlaceNextToSibling = 40030,
  kActionSetBlend = 40031,
  kActionSetSampling = 40032,
  kActionSetFlip = 40033,
  kActionShake = 40035,
  // Family 5: 3D, screen layer, image source, transitions, text.
  kActionMove3D = 50000,
  kActionMoveBSpline3D = 50004,
  kActionZoom3D = 50006,
  kActionRotate3D = 50007,
  kActionSetOrigin3D = 50009,
  kActionScreenLayerFirst = 50010,  // 50010 to 50012
  kActionScreenLayerLast = 50012,
  kActionNodeValueTween = 50010,
  kActionNodeLinkedValueTween = 50011,
  kActionNodeDelayedResume = 50012,
  kActionSetSource = 50013,
  kActionSetChip = 50014,
  kActionFlipDirection = 50015,
  kActionTransform = 50016,
  kActionTransit = 50017,
  kActionUniversalTransit = 50018,
  kActionMapTransform = 50019,
  kActionBlur = 50020,
  kActionTextAdd = 50021,
  kActionTextClear = 50022,
};
