-- Runs in the table "game" once per realm, after it is made.
StartSampleRules()
StartSampleWeather()
PlantSampleGrass()
StartSampleCamera()
