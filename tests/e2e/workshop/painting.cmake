# The painting visit in the real game, headless: the game's way to the car (play, the fire engine), whose menu
# leads here straight to the workshop (painting_overlay.cmake); the dryer rolls over the car,
# then the paint brush paints the body blue, a star sticker goes on the cab, the monster tyres on the wheels and a
# balloon on the roof, and next lets the car drive off to the right before the road loads. Touches and frames in
# painting.touches.
set(painting_assets ${CMAKE_CURRENT_BINARY_DIR}/painting_assets)
add_test(NAME e2e.workshop.PaintingAssets COMMAND ${CMAKE_COMMAND} -DSRC=${LAVIMO_ASSETS_DIR} -DDST=${painting_assets}
         -P ${CMAKE_CURRENT_SOURCE_DIR}/painting_overlay.cmake)
set_tests_properties(e2e.workshop.PaintingAssets PROPERTIES LABELS e2e TIMEOUT 30 FIXTURES_SETUP painting_assets)
set(painting_shots ${CMAKE_CURRENT_BINARY_DIR}/painting_shots)
lavimo_e2e_run(e2e.workshop.PaintingVisit FIXTURE painting_run SHOTS ${painting_shots} TIMEOUT 300
  ARGS --headless --frames 2600 --fixed-dt 0.0166667 --size 640x360 --assets ${painting_assets}
       --touches ${CMAKE_CURRENT_SOURCE_DIR}/painting.touches
       --screenshot ${painting_shots} --screenshot-at 1200,1500,1785,1950,2070,2310,2410
  EXPECT "level 20 made from 'Levels/Workshop'.*level 40 made from 'Levels/Introduction'")
set_tests_properties(e2e.workshop.PaintingVisit PROPERTIES FIXTURES_REQUIRED painting_assets)
# Where the painting buttons (the paint brush's orange one at the top of the block) and the next button sit; the
# paint jars on the shelf behind next are green too, hence the small share allowed there.
set(paint_button 0.02 0.28 0.115 0.46 250 140 30 40)
set(next 0.87 0.04 0.97 0.23 50 170 80 40)
set(blue 52 103 232 40)
set(body 0.27 0.63 0.55 0.78)
set(front_wheel 0.56 0.79 0.64 0.93)
lavimo_e2e_check(e2e.workshop.DryerOverTheCarAndNoButtonsYet FIXTURE painting_run
  IMAGE ${painting_shots}/frame-001200.png
  PREDICATES near 0.1 0.02 0.55 0.09 255 145 35 40 0.1 far ${paint_button} 0.03 far ${next} 0.12)
lavimo_e2e_check(e2e.workshop.DryCarGetsThePaintingButtonsAndNext FIXTURE painting_run
  IMAGE ${painting_shots}/frame-001500.png
  PREDICATES near ${paint_button} 0.25 near ${next} 0.25 far ${body} ${blue} 0.02)
# The brush's strokes leave the body blue and the wall above the car as it was.
lavimo_e2e_check(e2e.workshop.TheBrushPaintsTheBodyOnly FIXTURE painting_run IMAGE ${painting_shots}/frame-001785.png
  PREDICATES near ${body} ${blue} 0.4 far 0.28 0.42 0.45 0.56 ${blue} 0.02 far ${front_wheel} 60 180 70 40 0.02)
lavimo_e2e_check(e2e.workshop.TheStickerSitsOnTheCab FIXTURE painting_run IMAGE ${painting_shots}/frame-001950.png
  PREDICATES near 0.53 0.64 0.61 0.75 220 180 20 40 0.2 near ${body} ${blue} 0.4)
lavimo_e2e_check(e2e.workshop.TheMonsterTyresAreOn FIXTURE painting_run IMAGE ${painting_shots}/frame-002070.png
  PREDICATES near ${front_wheel} 60 180 70 40 0.1)
lavimo_e2e_check(e2e.workshop.TheBalloonFliesFromTheRoof FIXTURE painting_run IMAGE ${painting_shots}/frame-002310.png
  PREDICATES near 0.3 0.46 0.37 0.6 222 0 55 50 0.1 near ${body} ${blue} 0.4)
lavimo_e2e_check(e2e.workshop.NextLetsTheCarDriveOffRight FIXTURE painting_run IMAGE ${painting_shots}/frame-002410.png
  PREDICATES near 0.62 0.62 0.75 0.78 ${blue} 0.3 far 0.1 0.62 0.4 0.78 ${blue} 0.02 far ${next} 0.12)
