# Walkthroughs of levels 11 to 15 (rr_level_walkthrough is defined in levels_walkthrough.cmake).
rr_level_walkthrough(level11 11 pass OPEN 11)
rr_level_walkthrough(level11_father 11 fail OPEN 11)
rr_level_walkthrough(level11_no_antenna 11 pass OPEN 11)
rr_level_walkthrough(level12 12 pass OPEN 12)
rr_level_walkthrough(level12_mother 12 fail OPEN 12)
rr_level_walkthrough(level13 13 pass OPEN 13)
rr_level_walkthrough(level13_wrong_tune 13 fail OPEN 13)
rr_level_walkthrough(level13_close_early 13 pass OPEN 13)
