"""The table of generated pictures and sprite sheets. Adding a picture is one line: its name
and the painter call that draws it (painters are in paint.py)."""
import comic_art
import help_art
import paint as p

LANGUAGES = ("Simple", "Traditional")


def frames(pattern, first, last, painter):
    """Frame names of `pattern` for first..last, each drawn by painter(index, count)."""
    count = last - first + 1
    return [(pattern % i, (lambda i=i: painter(i - first, count))) for i in range(first, last + 1)]


# Pictures in Pictures/ (shared by both languages): name -> painter.
PICTURES = {
    "logo.png": lambda: p.logo(),
    "logo_bg.png": lambda: p.backdrop(),
    "dialog_bg.png": lambda: p.panel(540, 420),
    # The dimming sprite, stretched over the whole screen (at half opacity under dialogs, fully
    # under the comic's pages): one flat dark colour to its very edges.
    "ui_mask.png": lambda: p.backdrop(64, 64, top=(14, 16, 28), bottom=(14, 16, 28)),
    # The tutorial mask's window: the opaque disc becomes the hole in the darkness.
    "mask_frame.png": lambda: p.badge((255, 255, 255), "", 300, 300),
    # The first-run tutorial's frame: a band along the top of the screen, above the board.
    "tutorial01_frame.png": lambda: p.panel(640, 60, colour=(90, 160, 70), edge=(60, 110, 40), radius=10),
    "tutorial_tips_bg.png": lambda: p.panel(120, 120, colour=(30, 30, 30), edge=(30, 30, 30), radius=20),
    "btn_ok_n.png": lambda: p.button(200, 80, "OK"),
    "btn_ok_s.png": lambda: p.button(200, 80, "OK", pressed=True),
    "btn_close_n.png": lambda: p.button(70, 70, "X", colour=(220, 70, 60)),
    "btn_close_s.png": lambda: p.button(70, 70, "X", colour=(220, 70, 60), pressed=True),
    "digit_01.png": lambda: p.char_atlas("0123456789:", 16, 20),
    "digit_02.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(255, 220, 80)),
    "digit_03.png": lambda: p.char_atlas("0123456789:", 47, 58),
    "digit_05.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(255, 250, 200)),
    "digit_06.png": lambda: p.char_atlas("0123456789:", 47, 58, colour=(120, 230, 90)),
    "style01_obstacle_04_crack.png": lambda: p.crack(),
    # The board's own effects: lost life, invincibility, the invincibility countdown digits.
    "life_lost_effect.png": lambda: p.vignette((230, 30, 30)),
    "unmatchlight.png": lambda: p.vignette((255, 210, 60), depth=120, alpha=170),
    "digit_09.png": lambda: p.char_atlas("0123456789", 33, 53, colour=(255, 235, 110)),
    # Overlays and shared widgets.
    "loading.png": lambda: p.spinner(),
    # The small digits of the mission map and the countdowns: cells of 16 x 20.
    "digit_01.png": lambda: p.char_atlas("0123456789:", 16, 20),
    "sys_tips_bg.png": lambda: p.panel(500, 300),
    "public_Error_Tips.png": lambda: p.panel(520, 360),
    "pc_pay_bg.png": lambda: p.panel(560, 700),
    "reg_scale_bg.png": lambda: p.panel(120, 120, colour=(40, 40, 40), edge=(250, 220, 150), radius=20),
    "rank_list_Tips_tipsCell.png": lambda: p.panel(560, 90, colour=(255, 245, 220), radius=16),
    "itemBgV.png": lambda: p.panel(600, 110, colour=(255, 240, 210), radius=18),
    # The reward orders stand three a row 180 apart and two rows 220 apart: cards that fit.
    "rewardOrder_bg2.png": lambda: p.panel(170, 210, colour=(255, 245, 225), radius=18),
    "rewardOrder_winBg.png": lambda: p.panel(170, 210, colour=(215, 240, 200), radius=18),
    # Today's ranking rows, 84 apart.
    "rankChallenge_phBg1.png": lambda: p.panel(550, 80, colour=(255, 245, 225), radius=16),
    "rankChallenge_phBg2.png": lambda: p.panel(550, 80, colour=(255, 225, 150), radius=16),
    # Yesterday's three panels stand 195 apart: each must be narrower than that.
    "rank_sg_panel.png": lambda: p.panel(180, 210, colour=(255, 240, 210), radius=18),
    # The rankings, rank state and notice backgrounds fill the screen; the message bubble sits
    # between the two heads of its row; the experience bar fills its frame.
    "rank_list_bg.png": lambda: p.panel(620, 900, colour=(235, 250, 250), edge=(60, 150, 160)),
    "rank_tod_state_bg.png": lambda: p.panel(620, 900, colour=(250, 245, 225), edge=(170, 120, 40)),
    "rank_yes_state_bg.png": lambda: p.panel(620, 900, colour=(245, 240, 250), edge=(120, 90, 170)),
    "events_post_bg.png": lambda: p.panel(480, 620, colour=(255, 248, 230)),
    # The message board and the match screen write their names, messages and round results in
    # white: their boards and bubbles are dark enough for it.
    "msg_con_bg.png": lambda: p.panel(400, 110, colour=(80, 110, 175), edge=(45, 65, 120), radius=30),
    "msg_bg.png": lambda: p.panel(620, 900, colour=(70, 90, 140), edge=(40, 50, 90)),
    "game_score_bg.png": lambda: p.panel(540, 240, colour=(50, 65, 110), edge=(150, 170, 220), radius=20),
    # The online frame's small pieces: the count badge on a button, the level disc behind the
    # level digits, the vitality points in a row 36 apart.
    "tips_Num.png": lambda: p.badge((225, 50, 50), "", 44, 44),
    "rankChallenge_lvbg.png": lambda: p.badge((120, 90, 200), "", 64, 64),
    "rankChallenge_x.png": lambda: p.heart(34, 34),
    # The match screen's start button, the player's way into a round.
    "game_score_start1.png": lambda: p.button(200, 80, ">", colour=(90, 180, 90)),
    "game_score_start2.png": lambda: p.button(200, 80, ">", colour=(90, 180, 90), pressed=True),
    # The lobby's rows stand 100 apart; a row's message count sits on a small disc.
    "game_list_cellBg2.png": lambda: p.panel(540, 96, colour=(255, 245, 225), edge=(170, 120, 60), radius=18),
    "game_list_menu_msgBg.png": lambda: p.badge((225, 50, 50), "", 48, 48),
    # Role creation: the frame round the chosen head and round the other one.
    "register_login_checkbox_02_yes.png": lambda: p.outline(136, 136, (250, 200, 40), width=8, radius=14),
    "register_login_checkbox_02_no.png": lambda: p.outline(136, 136, (170, 170, 170), width=4, radius=14),
    # A collected glyph's tile (37 apart in the word row), also the ring over a small head: a
    # frame that leaves the glyph or the face seen.
    "collection_bg_01.png": lambda: p.outline(36, 36, (240, 190, 40)),
    # The mission map's pages: sky above a meadow behind the mission buttons.
    "ui01_03_bg_03.png": lambda: p.backdrop(640, 960),
    "personal_blood_bg.png": lambda: p.bar(220, 24, (90, 80, 70)),
    "personal_blood.png": lambda: p.bar(200, 18, (220, 70, 60)),
    "public_Error_Btn.png": lambda: p.button(180, 70, "OK"),
    "public_Error_Btn1.png": lambda: p.button(180, 70, "OK"),
    "public_Error_Btn2.png": lambda: p.button(180, 70, "OK", pressed=True),
    "public_Error_Btn3.png": lambda: p.button(180, 70, "X", colour=(150, 150, 150)),
    "public_Error_Btn4.png": lambda: p.button(180, 70, "X", colour=(150, 150, 150), pressed=True),
    "reward_main_btn2.png": lambda: p.button(180, 70, "OK", pressed=True),
    "praise_now_normal.png": lambda: p.button(200, 70, "\u2665", colour=(240, 90, 110)),
    "praise_now_active.png": lambda: p.button(200, 70, "\u2665", colour=(240, 90, 110), pressed=True),
    "praise_later_normal.png": lambda: p.button(200, 70, "...", colour=(150, 150, 150)),
    "praise_later_active.png": lambda: p.button(200, 70, "...", colour=(150, 150, 150), pressed=True),
    # A ranking row holds two crowns a row, 45 apart, each 25 left of its count.
    "gold_crown.png": lambda: p.crown((250, 200, 40), 44, 34),
    "silver_crown.png": lambda: p.crown((200, 200, 215), 44, 34),
    "bronze_crown.png": lambda: p.crown((200, 130, 70), 44, 34),
    "luck_medal.png": lambda: p.medal((120, 200, 90), "+"),
    "top_list_gold.png": lambda: p.medal((250, 200, 40), "1"),
    "top_list_sliver.png": lambda: p.medal((200, 200, 215), "2"),
    "top_list_iron.png": lambda: p.medal((200, 130, 70), "3"),
    "sliderTrack2.png": lambda: p.bar(400, 20, (90, 70, 50)),
    "sliderProgress2.png": lambda: p.bar(400, 20, (250, 190, 40)),
    "sliderThumb.png": lambda: p.knob(),
    "tili_countdown.png": lambda: p.bar(120, 40, (60, 60, 80), radius=12),
    # The payment-type screen: nine method buttons 70 apart on a board tall enough for them
    # and its title; the price rows are 70 apart too; the balance sits on a small plate.
    "pondlet_pay_bg.png": lambda: p.panel(560, 760, colour=(255, 245, 225), edge=(120, 100, 160)),
    **{"pondlet_pay%d.png" % i: (lambda i=i: p.button(300, 60, str(i), colour=((70 + 37 * i) % 200 + 40, 150, 200 - 15 * i)))
       for i in range(1, 10)},
    "pay_val_bg.png": lambda: p.panel(560, 64, colour=(255, 245, 225), radius=16),
    "coinShop_coinBg.png": lambda: p.panel(220, 56, colour=(60, 60, 80), edge=(250, 210, 90), radius=20),
    # The gift screen writes its name, number and white description up to 385 above the
    # frame's foot and 500 from its left edge: a dark frame that holds them.
    "gift_bag_frame.png": lambda: p.panel(570, 440, colour=(95, 65, 140), edge=(250, 210, 90)),
    # The strengthen screen's three reels stand 141 apart inside the reel frame.
    "strengthen_bg1.png": lambda: p.panel(132, 150, colour=(255, 250, 235), edge=(170, 120, 40), radius=14),
    "gh_djdb.png": lambda: p.panel(450, 180, colour=(200, 150, 80), edge=(120, 80, 30), radius=20),
}

# Pictures in PicturesLang/<language>/: name -> painter(language).
LANGUAGE_PICTURES = {
    "logo_text.png": lambda lang: p.title_text("点击开始" if lang == "Simple" else "點擊開始"),
    "logo_text_01.png": lambda lang: p.title_text("加载中" if lang == "Simple" else "載入中"),
}

# The word shown over completed lines with mines, by their number: 1, 2, 3, 4 or more.
WORDS = {
    "ce_cool.png": (("酷！", "酷！"), (120, 220, 255)),
    "ce_good.png": (("很好！", "很好！"), (140, 240, 110)),
    "ce_perfect.png": (("完美！", "完美！"), (255, 220, 70)),
    "ce_unbelievable.png": (("难以置信！", "難以置信！"), (255, 120, 200)),
}
for _name, ((_simple, _traditional), _colour) in WORDS.items():
    LANGUAGE_PICTURES[_name] = (
        lambda lang, s=_simple, t=_traditional, c=_colour:
        p.word_picture(s if lang == "Simple" else t, c))
# The invincibility title, shimmering from frame to frame.
for _i in range(1, 16):
    LANGUAGE_PICTURES["unmatchTitle_%05d.png" % _i] = (
        lambda lang, i=_i: p.word_picture("无敌" if lang == "Simple" else "無敵",
                                          (255, 200 + 3 * i, 60 + 10 * i), w=300, h=110))

# Board effects drawn as files (the board view plays them frame by frame from files).
for _name, _painter in (
        frames("effect01_00%02d.png", 1, 5, lambda i, c: p.leaves(i, c))
        + frames("effect02_00%02d.png", 1, 6, lambda i, c: p.sweep(i, c))
        + frames("light_0000%d.png", 1, 5, lambda i, c: p.sparkle(i, c))
        + frames("starEffect_%03d.png", 1, 8, lambda i, c: p.sparkle(i, c, w=270, h=270, points=8))
        + frames("hand_action01_00%02d.png", 1, 17, lambda i, c: p.hand(i, c))
        + frames("touch_effect01_00%02d.png", 1, 19,
                 lambda i, c: p.burst(i, c, colour=(255, 255, 255), w=110, h=110))):
    PICTURES[_name] = _painter

# Prop icons by obstacle number (style01_obstacle_%02d.png): colour, symbol, shape.
OBSTACLES = {
    1: ((60, 150, 70), "T", "shell"),     # turtle
    2: ((70, 150, 230), "", "drop"),      # small water
    3: ((150, 150, 160), "", "stone"),    # floor obstacle (one knock)
    4: ((120, 120, 135), "", "stone"),    # floor obstacle (two knocks)
    5: ((240, 120, 40), "B", "round"),    # bomb
    6: ((160, 80, 200), "?", "round"),    # reveal
    7: ((240, 200, 40), "#", "diamond"),  # one digit
    8: ((220, 60, 60), "+", "round"),
    9: ((40, 100, 210), "", "drop"),      # large water
    10: ((60, 190, 180), "L", "round"),   # lines
    11: ((250, 150, 190), "S", "round"),  # shield
    12: ((130, 90, 60), "R", "diamond"),
}


# The help pages and the tool guides (help_art.py).
PICTURES.update(help_art.help_pictures(OBSTACLES))
LANGUAGE_PICTURES.update(help_art.language_pictures())
# The introductory comic's backgrounds and card (comic_art.py); its panels are a sheet below.
PICTURES.update(comic_art.pictures())


def _board_frames():
    f = []
    f.append(("style01_bg_01.png", lambda: p.grass()))
    f.append(("style01_base_map.png", lambda: p.ground()))
    f += frames("style01_bg_01_00%02d.png", 1, 4, p.dust)
    for n in range(1, 9):
        f.append(("style01_digit_%02d.png" % n, lambda n=n: p.digit(n)))
        f.append(("style01_digit_%02d_flash.png" % n, lambda n=n: p.digit(n, flash=True)))
    f.append(("style01_flag.png", lambda: p.flag()))
    f.append(("style01_result_02.png", lambda: p.flower(0, 1)))
    f += frames("style01_result_02_01_00%02d.png", 1, 13, lambda i, c: p.flower(i, c))
    f += frames("style01_result_02_02_00%02d.png", 1, 19, lambda i, c: p.flower(c - 1, c, wilt=i % 2 == 1))
    f.append(("style01_result_01.png", lambda: p.mushroom()))
    f += frames("style01_result_01_01_00%02d.png", 1, 16, lambda i, c: p.mushroom(i, c))
    f += frames("style01_result_01_02_00%02d.png", 1, 18, lambda i, c: p.mushroom(i, c, mood="sad"))
    f += frames("style01_result_01_03_00%02d.png", 1, 14, lambda i, c: p.mushroom(i, c))
    # Props lie on closed grass; the water props ripple there.
    for number, (colour, glyph, shape) in OBSTACLES.items():
        f.append(("style01_obstacle_%02d.png" % number,
                  lambda colour=colour, glyph=glyph, shape=shape:
                  p.on_tile(p.badge(colour, glyph, shape=shape), p.grass())))
    f += frames("style01_obstacle_02_01_00%02d.png", 1, 8,
                lambda i, c: p.water_cell(i, c, OBSTACLES[2][0]))
    f += frames("style01_obstacle_09_01_00%02d.png", 1, 8,
                lambda i, c: p.water_cell(i, c, OBSTACLES[9][0]))
    f += frames("style01_obstacle_02_02_00%02d.png", 1, 7, lambda i, c: p.drops(i, c))
    f += frames("style01_obstacle_09_02_00%02d.png", 1, 7, lambda i, c: p.drops(i, c, colour=(40, 100, 210)))
    # A breaking floor obstacle crumbles onto the ground it leaves.
    f += frames("style01_obstacle_03_00%02d.png", 1, 6, lambda i, c: p.on_tile(p.rubble(i, c), p.ground()))
    f += frames("style01_obstacle_04_00%02d.png", 1, 6,
                lambda i, c: p.on_tile(p.rubble(i, c, colour=(120, 120, 135)), p.ground()))
    f.append(("style01_obstacle_04_crack.png", lambda: p.crack()))
    f.append(("style01_obstacle_01_01.png", lambda: p.turtle()))
    f += frames("style01_obstacle_01_01_01_00%02d.png", 1, 14, lambda i, c: p.turtle(i, c))
    f += frames("style01_obstacle_01_02_00%02d.png", 1, 6, lambda i, c: p.turtle(i, c))
    # Items: 1 heart, 2 time, 3 star, 4 word.
    f.append(("style01_item_01.png", lambda: p.heart()))
    f.append(("style01_item_02.png", lambda: p.clock()))
    f.append(("style01_item_03.png", lambda: p.star()))
    f.append(("style01_item_04.png", lambda: p.badge((250, 240, 210), "字", 70, 70, glyph_colour=(160, 60, 20))))
    f += frames("style01_item_03_01_00%02d.png", 1, 5, lambda i, c: p.star(scale=0.4 + 0.6 * (i + 1) / c))
    f += frames("style01_item_03_02_00%02d.png", 1, 24, lambda i, c: p.star(angle=i * 0.26 / 5))
    f += frames("style01_item_04_00%02d.png", 1, 16,
                lambda i, c: p.badge((250, 240, 210 - 4 * i), "字", 70, 70, glyph_colour=(160, 60, 20)))
    for k, direction in enumerate(("up", "down", "left", "right"), start=1):
        f.append(("ui02_09_btn_%02d.png" % k, lambda direction=direction: p.arrow(direction)))
    f += frames("explode_00%02d.png", 1, 11, lambda i, c: p.burst(i, c))
    return f


# Sprite sheets in Pictures/: sheet name (without extension) -> frames (name, painter).
SHEETS = {
    "style01": _board_frames,
    "effect_01": lambda: frames("style01_obstacle_02_03_00%02d.png", 1, 12,
                                lambda i, c: p.burst(i, c, colour=(60, 140, 230), w=90, h=90)),
    "flower": lambda: frames("flower_%d.png", 1, 29, lambda i, c: p.flower(i % 10, 10)),
    # Head pictures by picture id.
    "headImg": lambda: frames("%d.png", 1000, 1021, lambda i, c: p.head(i)),
    "story_cartoon": comic_art.sheet_frames,
}
