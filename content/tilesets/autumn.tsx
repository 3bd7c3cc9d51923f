<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" name="autumn" tilewidth="64" tileheight="64" tilecount="24" columns="8">
 <image source="../art/tiles_autumn.png" width="512" height="192"/>
 <tile id="0">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="shape" value="slope_up"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="shape" value="slope_down"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="shape" value="oneway"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="shape" value="oneway"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="shape" value="oneway"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="shape" value="full"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="shape" value="none"/>
  </properties>
 </tile>
</tileset>
