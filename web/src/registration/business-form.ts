// The business registration form's values, apart from its requests: the screen needs them before
// anything is sent.

/** The form; the keys are also the names of its controls. */
export interface BusinessForm {
  business_name: string;
  full_name: string;
  email: string;
  password: string;
  phone: string;
  province: string;
  municipio: string;
}

export const EMPTY_BUSINESS_FORM: BusinessForm = {
  business_name: '',
  full_name: '',
  email: '',
  password: '',
  phone: '',
  province: '',
  municipio: '',
};

export const SIGN_UP_FALLBACK = 'Error al crear la cuenta';
