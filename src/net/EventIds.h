// EventIds: every id of the event bus, named here and only here. Posters and receivers pass the
// names, never the numbers. The comment says when the event is posted and what `data` points
// to ("status" is the reply's integer status code); no data means null.
#pragma once

// Start-up and accounts.
inline constexpr int kEventVersionChecked = 1;            // the version-check reply was handled
inline constexpr int kEventDeviceAccount = 2;             // the device-account reply was stored
inline constexpr int kEventRegistered = 3;                // registration answered, account kind 0
inline constexpr int kEventLoggedIn = 4;                  // a login of kind 0, 7 or 8 succeeded
inline constexpr int kEventRandomNick = 5;                // a random nickname was stored
inline constexpr int kEventNickUsed = 6;                  // the set-nickname reply; data: status
inline constexpr int kEventMissionProgress = 54;          // mission progress handled, state changed
inline constexpr int kEventRoleCreationOpened = 55;       // the role creation screen opened
inline constexpr int kEventPublisherKindRegistered = 57;  // registration answered, kind 7 or 8

// The board and the game views.
inline constexpr int kEventBoardBuilt = 7;       // a game view was built and laid out
inline constexpr int kEventMissionFailed = 8;    // a single game is lost
inline constexpr int kEventMissionPassed = 9;    // a single mission is passed
inline constexpr int kEventMatchOver = 10;       // a match game is over
inline constexpr int kEventScrolled = 11;        // the area popped up; data: int from the board
inline constexpr int kEventFirstStepMine = 12;   // a mine stepped on for the first time ever
inline constexpr int kEventFirstWrongSign = 13;  // a wrong sign found for the first time ever
inline constexpr int kEventItemGained = 21;      // data: the item's integer type
inline constexpr int kEventSystemPause = 22;     // the scene pauses while the game is not over
inline constexpr int kEventLineMines = 25;       // data: {mines, lines} of a cleared batch
inline constexpr int kEventPropTouched = 26;     // data: the prop's cell
inline constexpr int kEventLifeLost = 27;        // a life was lost
inline constexpr int kEventMineCleared = 35;     // one signed mine cleared with its row
inline constexpr int kEventItemCounted = 60;     // the tool screen counted a tool; data: its id

// The tutorial.
inline constexpr int kEventTutorialOver = 14;   // the skip button
inline constexpr int kEventTutorialAgain = 15;  // the again button

// Tasks, gifts and rankings.
inline constexpr int kEventTaskList = 16;        // the task list was stored
inline constexpr int kEventTaskReward = 17;      // data: status
inline constexpr int kEventShareReward = 18;     // data: status
inline constexpr int kEventPraiseReward = 19;    // data: status
inline constexpr int kEventGiftList = 23;        // the gift list was stored with status 0
inline constexpr int kEventGiftReceived = 24;    // a gift was received with status 0
inline constexpr int kEventMedalBoard = 28;      // the medal board was stored
inline constexpr int kEventPrestigeBoard = 29;   // the prestige board was stored
inline constexpr int kEventScoreBoard = 30;      // the score board was stored
inline constexpr int kEventYesterdayBoard = 31;  // yesterday's match board was stored
inline constexpr int kEventTodayBoard = 32;      // today's match board was stored
inline constexpr int kEventBattlePressed = 33;   // the rank challenge's battle button

// The publisher's accounts and payments.
inline constexpr int kEventQuickRegistered = 36;          // the quick registration was stored
inline constexpr int kEventPublisherRegistered = 37;      // the publisher registration succeeded
inline constexpr int kEventPublisherLoggedIn = 38;        // the publisher login succeeded
inline constexpr int kEventFacebookLoggedIn = 39;         // the platform's social login finished
inline constexpr int kEventPublisherRegisterFailed = 59;  // the publisher registration failed
inline constexpr int kEventPublisherBalance = 42;         // a publisher payment answered status 45
inline constexpr int kEventPaymentDone = 43;              // a payment succeeded
inline constexpr int kEventPaymentFailed = 44;            // a payment failed
inline constexpr int kEventPaymentPage = 45;              // a payment page address was stored
inline constexpr int kEventPriceList = 46;                // a price list was stored
inline constexpr int kEventRechargeOrder = 48;            // a recharge order was stored
inline constexpr int kEventForeground = 50;        // the application returned to the foreground
inline constexpr int kEventCoinsRefreshed = 51;    // the coin balance was refreshed
inline constexpr int kEventCardOrderDone = 53;     // the card payment finished its order step
inline constexpr int kEventGooglePlayFailed = 58;  // the Google Play store did not sell
