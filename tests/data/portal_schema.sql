-- The portal database as the tests of the portal code see it (MariaDB, one fresh database per
-- test fixture). The program never creates these tables; the portal's own installation does.
-- Table names are lower case: the server resolves them without regard to case
-- (lower_case_table_names=1). Statements end with ";" at the end of a line.

CREATE TABLE lumio_customers (
  customer_id INT AUTO_INCREMENT PRIMARY KEY,
  customer_name VARCHAR(100),
  customer_db_number VARCHAR(20),
  customer_last_action INT
) ENGINE=InnoDB;

CREATE TABLE lumio_branches (
  branch_id INT AUTO_INCREMENT PRIMARY KEY,
  branch_customer_id INT,
  branch_name VARCHAR(100)
) ENGINE=InnoDB;

CREATE TABLE lumio_databox_types (
  databox_type_id INT AUTO_INCREMENT PRIMARY KEY,
  databox_type_name VARCHAR(50),
  min_level VARCHAR(10)
) ENGINE=InnoDB;

CREATE TABLE lumio_databoxes (
  databox_id INT AUTO_INCREMENT PRIMARY KEY,
  databox_customer_id INT,
  databox_branch_id INT,
  databox_name VARCHAR(100),
  databox_type INT,
  databox_install_place VARCHAR(100),
  databox_connection_type INT,
  databox_connection_number VARCHAR(100),
  databox_connection_port INT,
  databox_number_input DOUBLE,
  databox_number_output DOUBLE,
  databox_info TEXT,
  databox_last_successful_read INT,
  min_level VARCHAR(10)
) ENGINE=InnoDB;

CREATE TABLE lumio_meter_tariffs (
  meter_tariff_id INT AUTO_INCREMENT PRIMARY KEY,
  meter_tariff_name VARCHAR(100),
  meter_tariff_base_physical_unit INT,
  meter_tariff_base_unit INT,
  meter_tariff_standard_color VARCHAR(20)
) ENGINE=InnoDB;

CREATE TABLE lumio_meters (
  meter_id INT AUTO_INCREMENT PRIMARY KEY,
  meter_customer_id INT,
  meter_branch_id INT,
  meter_databox_id INT,
  meter_type_id INT,
  meter_nr VARCHAR(100),
  meter_name VARCHAR(100),
  meter_lznr INT,
  meter_level INT,
  meter_tariff INT,
  meter_factor DOUBLE,
  meter_impulse DOUBLE,
  meter_digits INT,
  meter_io_nr INT,
  meter_Info TEXT,
  meter_parent_id INT,
  meter_value_offset DOUBLE,
  meter_arithmetic_formular TEXT
) ENGINE=InnoDB;

CREATE TABLE lumio_meter_indices (
  meter_indice_id INT AUTO_INCREMENT PRIMARY KEY,
  meter_id INT,
  index_id INT,
  tariff_id INT,
  physical_unit_id INT,
  base_unit_id INT,
  index_type_id INT,
  index_color VARCHAR(20)
) ENGINE=InnoDB;

CREATE TABLE lumio_arithmetic_meter_parts (
  part_id INT AUTO_INCREMENT PRIMARY KEY,
  a_meter_id INT,
  meter_id INT,
  meter_z_nr VARCHAR(10)
) ENGINE=InnoDB;

-- Rows that belong to one meter and go with it.
CREATE TABLE lumio_enpi_meters (id INT AUTO_INCREMENT PRIMARY KEY, enpi_meter_id INT) ENGINE=InnoDB;
CREATE TABLE lumio_enpi_meter_verb (id INT AUTO_INCREMENT PRIMARY KEY, enpi_meter_id INT) ENGINE=InnoDB;
CREATE TABLE lumio_meter_key_figures (id INT AUTO_INCREMENT PRIMARY KEY, key_figure_meter_id INT) ENGINE=InnoDB;
CREATE TABLE lumio_meter_timetable (id INT AUTO_INCREMENT PRIMARY KEY, meter_id INT) ENGINE=InnoDB;
CREATE TABLE lumio_saved_pie_charts_meter (id INT AUTO_INCREMENT PRIMARY KEY, meter_id INT) ENGINE=InnoDB;
CREATE TABLE lumio_seu_meters (id INT AUTO_INCREMENT PRIMARY KEY, enpi_meter_id INT) ENGINE=InnoDB;

-- The saved charts of the consumption lists and their meters.
CREATE TABLE lumio_saved_indy_charts (
  indy_chart_id INT AUTO_INCREMENT PRIMARY KEY,
  indy_chart_name VARCHAR(100)
) ENGINE=InnoDB;

CREATE TABLE lumio_saved_indy_charts_meter (
  id INT AUTO_INCREMENT PRIMARY KEY,
  indy_chart_id INT,
  meter_id INT,
  meter_index INT,
  meter_index_color VARCHAR(20)
) ENGINE=InnoDB;

-- The readings tables of the fixture customers: one reading per meter, index and time.
CREATE TABLE lumio_meter_readings_001 (
  meter_id INT, index_id INT, tm INT, value DOUBLE,
  UNIQUE KEY one_reading (meter_id, index_id, tm)
) ENGINE=InnoDB;
CREATE TABLE lumio_meter_readings_005 LIKE lumio_meter_readings_001;
CREATE TABLE lumio_meter_readings_5 LIKE lumio_meter_readings_001;
CREATE TABLE lumio_meter_readings_600 LIKE lumio_meter_readings_001;
CREATE TABLE lumio_meter_readings_2500 LIKE lumio_meter_readings_001;
CREATE TABLE lumio_meter_readings_8190 LIKE lumio_meter_readings_001;
